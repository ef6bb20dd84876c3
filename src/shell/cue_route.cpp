/*
 * Picks the cue sink by control mode: network for the installation, otherwise local.
 */
#include "shell/cue_route.h"

#include "audio/local_cues.h"
#include "core/control_block.h"
#include "osc/outgoing.h"

const CueSink& CueSinkFor(int32_t controlMode) {
  return controlMode == kControlInstallation ? NetworkCueSink() : LocalCueSink();
}
