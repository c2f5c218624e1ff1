#include "platform/fonts/stroked_font.h"

#include <cstdint>

#include "platform/fonts/hershey_data.h"
#include "platform/fonts/stroke_scale.h"

namespace platform {
namespace {

const fonts::FontData* DataFor(int font) {
  if (font == kTriplexFont) return &fonts::kTriplexData;
  if (font == kSmallFont) return &fonts::kSimplexData;
  return nullptr;
}

// Bytes without a glyph take the blank's glyph: no strokes, blank's advance.
const fonts::Glyph& GlyphFor(const fonts::FontData& data, unsigned char c) {
  const int index = c - fonts::kFirstChar;
  return data.glyphs[index >= 0 && index < fonts::kGlyphCount ? index : 0];
}

}  // namespace

void StrokeText(int font, int size, int x, int y, std::string_view text, StrokeSink sink,
                void* ctx) {
  const fonts::FontData* data = DataFor(font);
  fonts::StrokeScale scale;
  if (data == nullptr || sink == nullptr || !fonts::StrokeScaleFor(font, size, scale)) return;
  // The pen advances in font units and each glyph snaps to a pixel as a whole, so a glyph
  // looks the same wherever it falls and the text still spans exactly its advance width.
  std::int64_t pen = 0;
  for (const char ch : text) {
    const fonts::Glyph& glyph = GlyphFor(*data, static_cast<unsigned char>(ch));
    const int gx = x + scale.Apply(pen);
    const fonts::Segment* s = data->segments + glyph.first;
    for (const fonts::Segment* end = s + glyph.count; s != end; ++s) {
      sink(ctx, gx + scale.Apply(s->x1), y + scale.Apply(s->y1), gx + scale.Apply(s->x2),
           y + scale.Apply(s->y2));
    }
    pen += glyph.advance;
  }
}

int StrokeTextWidth(int font, int size, std::string_view text) {
  const fonts::FontData* data = DataFor(font);
  fonts::StrokeScale scale;
  if (data == nullptr || !fonts::StrokeScaleFor(font, size, scale)) return 0;
  std::int64_t pen = 0;
  for (const char ch : text) pen += GlyphFor(*data, static_cast<unsigned char>(ch)).advance;
  return scale.Apply(pen);
}

int StrokeTextHeight(int font, int size) {
  const fonts::FontData* data = DataFor(font);
  fonts::StrokeScale scale;
  if (data == nullptr || !fonts::StrokeScaleFor(font, size, scale)) return 0;
  return scale.Apply(data->height) + 1;
}

}  // namespace platform
