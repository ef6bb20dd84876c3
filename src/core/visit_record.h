// One visit as the gallery's statistics keep it: from the moment a visitor
// takes the game out of the intro to the return to the intro (or until the
// visitor has gone), written as one JSON line when it ends.
#pragma once

#include <cstdint>
#include <string>

// Level 1's machines a visitor can set going, in the order a line names them.
enum VisitMachine : int32_t {
  kMachineLift1 = 0,
  kMachineLift2,
  kMachineSwitch1,
  kMachineSwitch2,
  kMachineKey,
  kMachineApple,
  kMachineArm,
  kVisitMachineCount
};
inline constexpr const char* kVisitMachineNames[kVisitMachineCount] = {"lift1", "lift2", "switch1", "switch2",
                                                                       "key",   "apple", "arm"};

// The scenes a visit may reach, as bits of VisitRecord::scenes.
constexpr int32_t kVisitSceneLimit = 8;

struct VisitRecord {
  // Local wall time with its zone, "2026-12-18T21:03:04+01:00": the day and
  // hour a summary counts the visit under are the ones written here.
  std::string start;
  std::string end;
  uint32_t scenes = 0;     // bit 1 << id for every scene reached (1 and 2, the levels)
  uint32_t machines = 0;   // bit 1 << VisitMachine for every machine used
  int32_t pieces = 0;      // level 2's gate pieces collected, 0..4
  int32_t hits = 0;        // rocks that struck the ship
  bool rocket = false;     // the man got into the rocket
  bool gate = false;       // the ship flew into the finished gate
  bool autopilot = false;  // the autopilot had the game at some time during the visit
  int64_t level1Ms = 0;    // game time spent in each level
  int64_t level2Ms = 0;
  std::string ended;  // "intro", "idle" (the visitor had gone) or "stop" (the game ended)
};

// "2026-12-18T21:03:04+01:00" for seconds since 1970, in the machine's zone.
std::string WallTimeText(int64_t secondsSince1970);

// The record's line, without its newline.
std::string VisitLine(const VisitRecord& visit);
// False for anything but one well-formed JSON object with the fields of a
// visit's line (start, end, scenes, machines, pieces, hits, rocket, gate,
// autopilot, level1Ms, level2Ms, ended), each of its kind; fields it does not
// know are skipped.
bool ReadVisitLine(const std::string& line, VisitRecord* visit);
