// Writes glyph tables as C++ definitions of the objects declared in hershey_data.h.
#pragma once

#include <ostream>
#include <string>

#include "tools/fontgen/glyph_table.h"

namespace fontgen {

void WritePrologue(std::ostream& out);
void WriteEpilogue(std::ostream& out);

// Defines `platform::fonts::<name>`; fails if the table does not fit the runtime's types.
bool WriteFontTable(std::ostream& out, const std::string& name, const std::string& source,
                    const GlyphTable& table, std::string& error);

}  // namespace fontgen
