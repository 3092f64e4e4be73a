// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/ModuleWriter.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/ByteOrder.h"

namespace databuilder {

namespace {

void Add(ResFileWriter& writer, std::string_view tag, int number, std::vector<uint8_t> bytes) {
    std::string error;
    // Converts the writer's refusal into an exception carrying its message. The number is cast to
    // 16 bits, so base plus number must fit; module 4 reaches at most 4999.
    if (!writer.Add(tag, static_cast<uint16_t>(number), std::move(bytes), &error)) throw std::logic_error(error);
}

std::vector<uint8_t> OriginTable(const ModuleData& module) {
    // Starts from a copy of the extra origins, then adds each picture whose origin is not (0, 0);
    // pictures at (0, 0) get no entry.
    std::vector<ModuleData::Origin> origins = module.ExtraOrigins();
    for (const ModuleData::Picture& p : module.Pictures()) {
        if (p.options.originX != 0 || p.options.originY != 0) {
            origins.push_back({p.number, p.options.originX, p.options.originY});
        }
    }
    // Entries are sorted by sprite number so the table comes out ascending, whatever order the
    // producers added them in.
    std::sort(origins.begin(), origins.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    std::vector<uint8_t> table;
    // Each entry is 6 bytes of signed little-endian 16-bit values: number, x, y. Numbers stay
    // module-relative here.
    for (const ModuleData::Origin& o : origins) {
        le::AppendS16(table, static_cast<int16_t>(o.number));
        le::AppendS16(table, static_cast<int16_t>(o.x));
        le::AppendS16(table, static_cast<int16_t>(o.y));
    }
    return table;
}

}  // namespace

std::vector<uint8_t> SpriteRecord(int width, int height, std::span<const uint8_t> indices, bool compress) {
    // Rounds the width up to a multiple of 4. For example, a width of 5 gives a stride of 8, and a
    // width of 8 stays 8. The padding bytes remain 0.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    std::vector<uint8_t> block(stride * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // Requires indices to hold at least width * height entries, in rows with no padding.
        std::copy_n(indices.begin() + static_cast<ptrdiff_t>(y) * width, width, block.begin() + y * stride);
    }
    std::vector<uint8_t> out;
    // Plain form: width, height and the block's byte count, each as a little-endian 32-bit value,
    // followed by the padded block.
    if (!compress) {
        le::AppendU32(out, static_cast<uint32_t>(width));
        le::AppendU32(out, static_cast<uint32_t>(height));
        le::AppendU32(out, static_cast<uint32_t>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
        return out;
    }
    // compressBound gives the largest possible output size; compress2 then replaces packedSize
    // with the size actually written.
    uLongf packedSize = compressBound(static_cast<uLong>(block.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, block.data(), static_cast<uLong>(block.size()), Z_BEST_COMPRESSION) !=
        Z_OK) {
        throw std::runtime_error("zlib could not compress a sprite");
    }
    // The compressed form stores the width negated, which marks it apart from the plain form. The
    // packed size comes before the unpacked block size.
    le::AppendU32(out, static_cast<uint32_t>(-width));
    le::AppendU32(out, static_cast<uint32_t>(height));
    le::AppendU32(out, static_cast<uint32_t>(packedSize));
    le::AppendU32(out, static_cast<uint32_t>(block.size()));
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(packedSize));
    return out;
}

// Items are added in a fixed order: the palette at the module's base number, then the sprites,
// then the "HT#" table (only when it has entries), then every other item. A sprite's number
// becomes base + number; for example, sprite 800 of module 4 becomes 4800.
ResFileWriter ModuleFile(const ModuleData& module, const TitlePalette& palette) {
    ResFileWriter writer;
    const int base = module.Module() * 1000;
    Add(writer, "PAL", base, palette.PalItem());
    for (const ModuleData::Picture& p : module.Pictures()) {
        std::vector<uint8_t> indices = palette.Remap(p.image, p.options);
        Add(writer, "SPR", base + p.number, SpriteRecord(p.image.width, p.image.height, indices, p.options.compress));
    }
    std::vector<uint8_t> origins = OriginTable(module);
    if (!origins.empty()) Add(writer, "HT#", base, std::move(origins));
    for (const ModuleData::Item& item : module.Items()) Add(writer, item.tag, base + item.number, item.bytes);
    return writer;
}

}  // namespace databuilder
