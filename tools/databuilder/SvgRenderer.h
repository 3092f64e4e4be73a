// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the art sources (SVG files of content/art/, one file per family, one element
// id per picture) into straight RGBA images with librsvg and cairo. Lengths are in
// the document's own units, which the title's art takes as screen pixels at scale 1.

#include <memory>
#include <string>
#include <string_view>

#include "tools/databuilder/ModuleData.h"

namespace databuilder {

struct SvgBox {
    double x = 0, y = 0, width = 0, height = 0;
};

class SvgDocument {
public:
    // Throws std::runtime_error naming the file when it cannot be read or parsed.
    explicit SvgDocument(const std::string& path);
    ~SvgDocument();
    SvgDocument(SvgDocument&&) noexcept;
    SvgDocument& operator=(SvgDocument&&) noexcept;

    const std::string& Path() const { return path_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    bool HasElement(std::string_view id) const;

    // The element's inked box where it stands in the document. Throws when the
    // element does not exist.
    SvgBox ElementBox(std::string_view id) const;

    // The element alone, drawn where it stands in the document, inside `area`
    // (document units) at `scale`: the image is area.width × area.height × scale,
    // rounded up. An empty id draws the whole document.
    RgbaImage RenderArea(std::string_view id, SvgBox area, double scale = 1.0) const;

    // The element alone, cropped to its inked box, at `scale`.
    RgbaImage RenderElement(std::string_view id, double scale = 1.0) const;

    // The element alone, scaled to fit width × height (its shape kept, centred).
    RgbaImage RenderElementToSize(std::string_view id, int width, int height) const;

private:
    struct Handle;
    std::string path_;
    std::unique_ptr<Handle> handle_;
    double width_ = 0;
    double height_ = 0;
};

// The smallest part of an image that holds every pixel whose alpha is at least
// `minAlpha`, and where that part stood in the image.
struct TrimmedImage {
    RgbaImage image;
    int left = 0;
    int top = 0;
};
TrimmedImage TrimTransparent(const RgbaImage& image, uint8_t minAlpha = 1);

}  // namespace databuilder
