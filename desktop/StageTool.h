#pragma once
// The stage designers' tools: `--check-stage N` and `--preview-stage N FILE`.
//
// Stage N is built headless as a play builds it: the game is launched, the game
// scene of stage N in the normal mode replaces the first scene, and the director
// is stepped until the play field's build has run, then two ticks more, so that
// the target shows its own picture. With a seed, every random draw comes from
// SeededRandom, so a check and a preview of one seed show the same crowd. Saved
// progress goes to a scratch folder unless a writable directory is given. The
// Java host is never started, and the lines saying so are not shown.
//
// A check prints describeStageBuild() to `out`. A preview writes StagePreview's
// picture to the file. Error lines go to `err` as they are logged.
//
// Exit codes: 0 for a sound stage; 1 for a broken one (its errors name the file
// and the key; the picture, when asked for, is written all the same, to show
// what was built); 3 when the picture cannot be made or written, or the run
// itself fails.

#include "ProgramOptions.h"

#include <ostream>

int runStageTool(const ProgramOptions& options, std::ostream& out, std::ostream& err);
