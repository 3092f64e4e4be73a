// SPDX-License-Identifier: GPL-3.0-or-later
// Adult options given as words (`--option NAME=VALUE`, the installation settings'
// defaults): what each name and value sets, and what is refused with what words.

#include <gtest/gtest.h>

#include "resources/OptionText.h"

namespace {

// Checks how adult options given as NAME=VALUE text become settings, each a row index into
// kStoredOptions and a value. A refused text yields no settings and an error that names the known
// names, words or range. ValueText and ReadOptionValue must round-trip every value of every row.
// ApplyOptionSettings writes each setting into the preference block its row belongs to. Row maps
// an option name to its index in kStoredOptions.
size_t Row(std::string_view name) { return StoredOptionIndex(name); }

TEST(OptionTextTest, NamesAndWordsSetTheirRows) {
    struct Case {
        const char* text;
        std::vector<OptionSetting> settings;
    };
    // Value words ignore case ("ON", "Default"); option names do not, as the refusals show with
    // "Exit".
    const Case cases[] = {
        {"exit=off", {{Row("exit"), 0}}},
        {"exit=on", {{Row("exit"), 1}}},
        {"exit=ON", {{Row("exit"), 1}}},
        {"switch-input=on", {{Row("switch-input"), 1}}},
        {"scan-rate=0", {{Row("scan-rate"), 0}}},
        {"scan-rate=28", {{Row("scan-rate"), 28}}},
        {"captions=on", {{Row("captions"), 1}}},
        {"speak-choices=off", {{Row("speak-choices"), 0}}},
        {"print-mode=2", {{Row("print-mode"), 2}}},
        // A volume is its number with the custom volume on; "default" turns it off
        // and leaves the number as it was.
        {"volume=40", {{Row("custom-volume"), 1}, {Row("volume"), 40}}},
        {"volume=0", {{Row("custom-volume"), 1}, {Row("volume"), 0}}},
        {"volume=default", {{Row("custom-volume"), 0}}},
        {"volume=Default", {{Row("custom-volume"), 0}}},
    };
    for (const Case& c : cases) {
        const OptionReading reading = ReadOptionSetting(c.text);
        EXPECT_FALSE(reading.Refused()) << c.text << ": " << reading.error;
        EXPECT_EQ(reading.settings, c.settings) << c.text;
    }
}

TEST(OptionTextTest, RefusalsNameWhatIsKnown) {
    struct Case {
        const char* text;
        std::vector<std::string> said;  // each in the message
    };
    // Number values must be plain digits within range: a sign, a fraction, a leading space or a
    // number too long for the value are all refused. "default" is accepted only by volume.
    const Case cases[] = {
        {"exit", {"NAME=VALUE", "exit", "scan-rate", "captions"}},
        {"", {"NAME=VALUE"}},
        {"exits=on", {"\"exits\"", "exit", "switch-input", "speak-choices"}},
        {"=on", {"unknown option name", "volume"}},
        {"Exit=on", {"unknown option name"}},
        {"exit=yes", {"exit", "\"yes\"", "off, on"}},
        {"exit=", {"exit", "off, on"}},
        {"exit=1", {"off, on"}},
        {"scan-rate=29", {"scan-rate", "0..28"}},
        {"scan-rate=-1", {"0..28"}},
        {"scan-rate=+3", {"0..28"}},
        {"scan-rate=3.5", {"0..28"}},
        {"scan-rate= 3", {"0..28"}},
        {"scan-rate=99999999999999", {"0..28"}},
        {"volume=101", {"0..100, default"}},
        {"volume=loud", {"0..100, default"}},
        {"scan-rate=default", {"0..28"}},
    };
    for (const Case& c : cases) {
        const OptionReading reading = ReadOptionSetting(c.text);
        EXPECT_TRUE(reading.Refused()) << c.text;
        // A refusal carries no partial settings, not even the custom-volume half of a volume
        // value.
        EXPECT_TRUE(reading.settings.empty()) << c.text;
        for (const std::string& part : c.said)
            EXPECT_NE(reading.error.find(part), std::string::npos) << c.text << ": " << reading.error;
    }
}

// Every row can be given by its own name and every value it keeps, and the words
// written for a value read back as it.
TEST(OptionTextTest, EveryRowsValuesReadBackFromTheirWords) {
    for (size_t row = 0; row < kStoredOptions.size(); ++row) {
        const StoredOption& option = kStoredOptions[row];
        for (int32_t value = option.low; value <= option.high; ++value) {
            const std::string text = ValueText(option, value);
            const OptionReading reading = ReadOptionValue(option.name, text);
            ASSERT_FALSE(reading.Refused()) << option.name << "=" << text << ": " << reading.error;
            ASSERT_FALSE(reading.settings.empty());
            // volume yields two settings, so the row's own setting is the last one, after
            // custom-volume.
            EXPECT_EQ(reading.settings.back(), (OptionSetting{row, value})) << option.name << "=" << text;
        }
    }
}

TEST(OptionTextTest, SettingsGoIntoTheirOwnBlockOnly) {
    GeneralPrefs general;
    TitlePrefs title;
    const OptionReading volume = ReadOptionSetting("volume=40");
    const OptionReading captions = ReadOptionSetting("captions=on");
    std::vector<OptionSetting> both = volume.settings;
    both.insert(both.end(), captions.settings.begin(), captions.settings.end());

    // With no title block given, captions=on changes nothing, while the volume settings still land
    // in the general block.
    ApplyOptionSettings(both, {&general, nullptr});
    EXPECT_EQ(general.customVolume, 1);
    EXPECT_EQ(general.volume, 40);
    EXPECT_FALSE(title.Captions());

    GeneralPrefs untouched;
    ApplyOptionSettings(both, {nullptr, &title});
    EXPECT_TRUE(title.Captions());
    EXPECT_EQ(untouched, GeneralPrefs{});
}

}  // namespace
