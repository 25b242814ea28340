#pragma once
// The command-line output uses the core's JSON writer.

#include "common/json.h"

namespace pelor::cli {
using pelor::json_writer;
} // namespace pelor::cli
