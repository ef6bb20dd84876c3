// The status page's figures as JSON (/status.json): the status answer's
// name=value pairs under the same names, and what the page draws besides
// (the tracker's trail, the pass rate's last ten minutes, the pack's
// warnings, today's visits, the version and uptime).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/visit_summary.h"
#include "shell/status_snapshot.h"

// visits: today's visitor figures, or none ("stats": null).
std::string StatusJson(const StatusSnapshot& snapshot, const std::vector<std::string>& warnings,
                       std::chrono::steady_clock::time_point now, const DaySummary* visits = nullptr,
                       bool visitOpen = false);

// text as a JSON string, quotes included; bytes below 0x20 escaped, others as they are.
std::string JsonString(const std::string& text);
