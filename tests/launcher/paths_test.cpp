// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholders, separators and captions of the launcher's steps.

#include "launcher/Paths.h"

#include <gtest/gtest.h>

#include "launcher/Captions.h"

namespace {

using launcher::ExpandPlaceholders;

// One expansion case: the text given to ExpandPlaceholders, with the launcher folder "/opt/t/",
// and the exact text it must produce.
struct ExpandCase {
    const char* value;
    const char* expected;
};

class Placeholders : public ::testing::TestWithParam<ExpandCase> {};

// Every case must expand to a value; a missing optional here would mean the expansion gave up,
// which only the repeat tests below expect.
TEST_P(Placeholders, BecomeTheLauncherFolder) {
    std::optional<std::string> out = ExpandPlaceholders(GetParam().value, "/opt/t/");
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, GetParam().expected);
}

// Both marks become the same folder and may appear any number of times. Matching is exact and
// case-sensitive, and an unclosed mark stays as it is. In "<SRC<SRCDIR>DIR>" only the inner mark
// is replaced, giving "<SRC/opt/t/DIR>". The folder's text does not join with its neighbours to
// spell a new mark, so nothing else changes.
INSTANTIATE_TEST_SUITE_P(
    Values, Placeholders,
    ::testing::Values(ExpandCase{"<SRCDIR>setup.sh", "/opt/t/setup.sh"},
                      ExpandCase{"<TARGETDIR>bin/x", "/opt/t/bin/x"},
                      ExpandCase{"<SRCDIR><TARGETDIR><SRCDIR>", "/opt/t//opt/t//opt/t/"},
                      ExpandCase{"a<SRCDIR>b<TARGETDIR>c", "a/opt/t/b/opt/t/c"},
                      ExpandCase{"<srcdir>x", "<srcdir>x"},           // case-sensitive
                      ExpandCase{"<SRCDIR", "<SRCDIR"},
                      ExpandCase{"<SRC<SRCDIR>DIR>", "<SRC/opt/t/DIR>"},  // no new mark appears
                      ExpandCase{"", ""}));

// Expansion repeats until no mark is left. "<SRCDIR>DIR>x" first becomes "/a/<SRCDIR>x", and that
// new "<SRCDIR>" is replaced again, giving "/a//a/<SRCx".
TEST(PlaceholdersRepeat, MarkFormedByAReplacementIsReplacedToo) {
    // The folder ends in "<SRC" so that the replaced text spells a new mark.
    EXPECT_EQ(ExpandPlaceholders("<SRCDIR>DIR>x", "/a/<SRC"), std::optional<std::string>("/a//a/<SRCx"));
}

// When the folder itself holds a mark, every replacement brings the mark back, so the text can
// never settle; the result is then an empty optional.
TEST(PlaceholdersRepeat, FolderNamedLikeAMarkEndsInsteadOfGrowingForEver) {
    EXPECT_FALSE(ExpandPlaceholders("<SRCDIR>x", "/tmp/<SRCDIR>/").has_value());
    EXPECT_FALSE(ExpandPlaceholders("<TARGETDIR>", "<TARGETDIR>").has_value());
}

// Any run of slashes, a leading run included, shrinks to one slash; text without slashes is
// returned unchanged.
TEST(CollapseDoubleSlashes, LeavesSingleSeparators) {
    EXPECT_EQ(launcher::CollapseDoubleSlashes("/opt/t//a/b.sh"), "/opt/t/a/b.sh");
    EXPECT_EQ(launcher::CollapseDoubleSlashes("////x///y"), "/x/y");
    EXPECT_EQ(launcher::CollapseDoubleSlashes("plain"), "plain");
}

// The slash of the root is kept, so "/b.sh" gives "/". A name without a slash gives "". A trailing
// slash drops only that slash.
TEST(FolderOf, IsTheTextBeforeTheLastSlash) {
    EXPECT_EQ(launcher::FolderOf("/opt/t/a/b.sh"), "/opt/t/a");
    EXPECT_EQ(launcher::FolderOf("/b.sh"), "/");
    EXPECT_EQ(launcher::FolderOf("b.sh"), "");
    EXPECT_EQ(launcher::FolderOf("/opt/t/"), "/opt/t");
}

// Matching is a case-sensitive substring search. An empty search text matches nothing, even though
// the list holds an empty caption. An empty list gives false.
TEST(Captions, ContainTheTextWithRegardToCase) {
    std::vector<std::string> captions{"Terminal", "Setup - Marbleknot Installer", ""};
    EXPECT_TRUE(launcher::AnyCaptionContains(captions, "Installer"));
    EXPECT_TRUE(launcher::AnyCaptionContains(captions, "Setup - M"));
    EXPECT_FALSE(launcher::AnyCaptionContains(captions, "installer"));
    EXPECT_FALSE(launcher::AnyCaptionContains(captions, ""));
    EXPECT_FALSE(launcher::AnyCaptionContains({}, "Installer"));
}

// 263 characters are cut to 259, which is 255 'x' plus "TAIL": a 260-character buffer less its
// terminator. After the cut, "TAIL_END" can no longer be found. Text after an embedded NUL is
// dropped.
TEST(Captions, AreReadIntoA260CharacterBuffer) {
    std::string caption = std::string(255, 'x') + "TAIL_END";
    EXPECT_EQ(launcher::FitCaption(caption), std::string(255, 'x') + "TAIL");
    EXPECT_FALSE(launcher::AnyCaptionContains({launcher::FitCaption(caption)}, "TAIL_END"));
    EXPECT_EQ(launcher::FitCaption(std::string("ab\0cd", 5)), "ab");
}

}  // namespace
