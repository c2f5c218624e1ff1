// Everything the program takes from its platform: graphics, console, keyboard, timing, the
// DOS file services and the program's endings.
#pragma once

#include "platform/console/crt.h"
#include "platform/files/dos_files.h"
#include "platform/graph/graph.h"
#include "platform/host.h"
#include "platform/program_end.h"
