// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/SvgRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace databuilder {

// Owns the librsvg handle and drops its reference on destruction. Because the type is complete
// only in this file, SvgDocument's destructor and moves must be defaulted here.
struct SvgDocument::Handle {
    RsvgHandle* rsvg = nullptr;
    ~Handle() {
        if (rsvg) g_object_unref(rsvg);
    }
};

namespace {

std::string ElementRef(std::string_view id) { return "#" + std::string(id); }

// Takes ownership of the GError: its text is copied before the error is freed, and a null error
// yields "unknown error".
std::string TakeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

// Owns a cairo ARGB32 image surface and a context drawing on it. Copying is deleted so each is
// destroyed once, the context before its surface.
struct Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Surface(int width, int height) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cr = cairo_create(surface);
    }
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// Cairo's premultiplied native-endian ARGB words into straight RGBA.
RgbaImage ToRgba(cairo_surface_t* surface) {
    // The flush makes cairo finish pending drawing before the pixel memory is read directly.
    // Reading each pixel as a native uint32_t puts alpha in the top byte on any byte order.
    cairo_surface_flush(surface);
    RgbaImage image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            Rgba& out = image.pixels[static_cast<size_t>(y) * image.width + x];
            out.a = static_cast<uint8_t>(a);
            if (a == 0) continue;
            // Undoes premultiplication with rounding, capped at 255: a channel of 64 at alpha 128
            // gives (64 × 255 + 64) / 128 = 128. Fully transparent pixels are skipped, their
            // colour left as resize created it.
            auto straight = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            out.r = straight((p >> 16) & 0xFF);
            out.g = straight((p >> 8) & 0xFF);
            out.b = straight(p & 0xFF);
        }
    }
    return image;
}

// Rounds up to whole pixels while ignoring float noise just above an integer (400.0000001 gives
// 400). It never returns less than one pixel, so a zero-sized area still makes a 1×1 surface.
int PixelsFor(double length) { return std::max(1, static_cast<int>(std::ceil(length - 1e-6))); }

}  // namespace

SvgDocument::SvgDocument(const std::string& path) : path_(path), handle_(std::make_unique<Handle>()) {
    GError* error = nullptr;
    handle_->rsvg = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle_->rsvg) throw std::runtime_error("cannot read the picture source " + path + ": " + TakeMessage(error));
    // The DPI is set before the size query so that physical units convert to pixels at 96 per
    // inch. The query fails when the document's size cannot be resolved in pixels.
    rsvg_handle_set_dpi(handle_->rsvg, 96.0);
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_->rsvg, &width_, &height_)) {
        throw std::runtime_error("the picture source " + path + " gives no width and height in pixels");
    }
}

SvgDocument::~SvgDocument() = default;
SvgDocument::SvgDocument(SvgDocument&&) noexcept = default;
SvgDocument& SvgDocument::operator=(SvgDocument&&) noexcept = default;

bool SvgDocument::HasElement(std::string_view id) const {
    return rsvg_handle_has_sub(handle_->rsvg, ElementRef(id).c_str());
}

SvgBox SvgDocument::ElementBox(std::string_view id) const {
    if (!HasElement(id)) throw std::runtime_error(path_ + " has no element '" + std::string(id) + "'");
    // The element is measured inside a viewport the size of the whole document, and the ink
    // rectangle, not the logical one, is returned.
    RsvgRectangle viewport{0, 0, width_, height_};
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(handle_->rsvg, ElementRef(id).c_str(), &viewport, &ink, &logical, &error)) {
        throw std::runtime_error(path_ + ": cannot measure '" + std::string(id) + "': " + TakeMessage(error));
    }
    return SvgBox{ink.x, ink.y, ink.width, ink.height};
}

RgbaImage SvgDocument::RenderArea(std::string_view id, SvgBox area, double scale) const {
    if (!id.empty() && !HasElement(id)) {
        throw std::runtime_error(path_ + " has no element '" + std::string(id) + "'");
    }
    Surface target(PixelsFor(area.width * scale), PixelsFor(area.height * scale));
    // Shifting the viewport by the area's scaled top-left puts that corner at the surface's
    // origin; anything outside the surface is clipped.
    RsvgRectangle viewport{-area.x * scale, -area.y * scale, width_ * scale, height_ * scale};
    GError* error = nullptr;
    std::string ref = ElementRef(id);
    if (!rsvg_handle_render_layer(handle_->rsvg, target.cr, id.empty() ? nullptr : ref.c_str(), &viewport, &error)) {
        throw std::runtime_error(path_ + ": cannot draw '" + std::string(id) + "': " + TakeMessage(error));
    }
    return ToRgba(target.surface);
}

RgbaImage SvgDocument::RenderElement(std::string_view id, double scale) const {
    SvgBox box = ElementBox(id);
    // Whole pixels around the inked box, so that the drawing keeps its pixel grid.
    SvgBox area{std::floor(box.x), std::floor(box.y), 0, 0};
    area.width = std::ceil(box.x + box.width) - area.x;
    area.height = std::ceil(box.y + box.height) - area.y;
    // Trimming drops the transparent margin left by the whole-pixel rounding. Its left and top are
    // discarded, so the image no longer says where it stood.
    return TrimTransparent(RenderArea(id, area, scale)).image;
}

RgbaImage SvgDocument::RenderElementToSize(std::string_view id, int width, int height) const {
    SvgBox box = ElementBox(id);
    if (box.width <= 0 || box.height <= 0) throw std::runtime_error(path_ + ": '" + std::string(id) + "' is empty");
    // The smaller ratio fits the box inside the target, and the area widens the other axis evenly
    // around it. A 100×50 box into 64×64 gives scale 0.64 and a 100×100 area starting 25 units
    // above the box.
    double scale = std::min(width / box.width, height / box.height);
    SvgBox area{box.x - (width / scale - box.width) / 2, box.y - (height / scale - box.height) / 2, width / scale,
                height / scale};
    RgbaImage exact{width, height, std::vector<Rgba>(static_cast<size_t>(width) * height)};
    RgbaImage drawn = RenderArea(id, area, scale);
    // The rendered image can differ from the target by rounding, so the copy is clipped to both
    // sizes; any pixel not covered remains the default Rgba.
    for (int y = 0; y < height && y < drawn.height; ++y) {
        for (int x = 0; x < width && x < drawn.width; ++x) {
            exact.pixels[static_cast<size_t>(y) * width + x] = drawn.pixels[static_cast<size_t>(y) * drawn.width + x];
        }
    }
    return exact;
}

TrimmedImage TrimTransparent(const RgbaImage& image, uint8_t minAlpha) {
    // left and top start past the image and right and bottom at -1, so right stays negative when
    // no pixel reaches minAlpha.
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixels[static_cast<size_t>(y) * image.width + x].a < minAlpha) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    TrimmedImage out;
    if (right < 0) {  // nothing drawn: one transparent pixel
        out.image = RgbaImage{1, 1, std::vector<Rgba>(1)};
        return out;
    }
    out.left = left;
    out.top = top;
    out.image.width = right - left + 1;
    out.image.height = bottom - top + 1;
    out.image.pixels.reserve(static_cast<size_t>(out.image.width) * out.image.height);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) out.image.pixels.push_back(image.pixels[static_cast<size_t>(y) * image.width + x]);
    }
    return out;
}

}  // namespace databuilder
