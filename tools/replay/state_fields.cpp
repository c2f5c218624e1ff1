#include "tools/replay/state_fields.h"

#include <cstdio>
#include <string_view>

#include "platform/console/crt.h"
#include "platform/sources/dos_stats.h"
#include "state/scope_state.h"

namespace replay {

namespace {

std::string Json(long value) {
  return std::to_string(value);
}

std::string Json(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      // Bytes outside ASCII stand for themselves as code points 0..255.
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out + '"';
}

std::string SampleFileJson() {
  const SampleSource& f = Scope.SampleFile;
  return "{\"name\": " + Json(f.name.View()) + ", \"handle\": " + Json(f.handle) +
         ", \"open\": " + (f.open ? "true" : "false") + ", \"position\": " + Json(f.position) +
         ", \"end\": " + Json(f.end) + "}";
}

#define SCOPE_FIELD(field)                                  \
  {                                                         \
#field, [](const Result&) { return Json(Scope.field); } \
  }

}  // namespace

const std::vector<StateField>& StateFields() {
  static const std::vector<StateField> fields = {
      SCOPE_FIELD(GraphDriver),
      SCOPE_FIELD(GraphMode),
      {"LastKey", [](const Result&) { return Json(static_cast<unsigned char>(Scope.LastKey)); }},
      {"Sample",
       [](const Result& r) { return r.sample_set ? Json(Scope.Sample) : std::string("null"); }},
      {"SampleFile", [](const Result&) { return SampleFileJson(); }},
      SCOPE_FIELD(PrevX),
      SCOPE_FIELD(PrevY),
      SCOPE_FIELD(TraceX),
      SCOPE_FIELD(NodeIndex),
      SCOPE_FIELD(NodeCount),
      SCOPE_FIELD(StepWidth),
      SCOPE_FIELD(SweepDelay),
      SCOPE_FIELD(SavedDelay),
      SCOPE_FIELD(XYBase),
      SCOPE_FIELD(DriftDir),
      SCOPE_FIELD(BottomOn),
      SCOPE_FIELD(TopOn),
      {"FileName", [](const Result&) { return Json(Scope.FileName.View()); }},
      SCOPE_FIELD(Drift),
      SCOPE_FIELD(Mode),
      SCOPE_FIELD(TraceColor),
      SCOPE_FIELD(DriftHigh),
      SCOPE_FIELD(DriftLow),
      {"NumText", [](const Result&) { return Json(Scope.NumText.View()); }},
      {"RandomSeed", [](const Result&) { return Json(static_cast<long>(RandomSeed)); }},
      {"passes", [](const Result& r) { return Json(r.passes); }},
      {"clock_ms", [](const Result& r) { return Json(static_cast<long>(r.clock_ms)); }},
      {"keys_waiting", [](const Result&) { return Json(platform::CharactersWaiting()); }},
      {"os_reads", [](const Result&) { return Json(platform::DosReadCalls); }},
      {"ended", [](const Result& r) { return Json(r.ended); }},
      {"exit_code", [](const Result& r) { return Json(r.by_program ? r.exit_code : 0); }},
  };
  return fields;
}

}  // namespace replay
