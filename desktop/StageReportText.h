#pragma once
// The text a stage check prints: what the play field's build made of a stage,
// one item a line, for a designer to read and for a diff to compare.
//
// Numbers have two decimals; positions are (x, y) and rectangles (x, y, width,
// height) in play-field units, origin at the field's lower-left corner. Cells
// are numbered row by row from the top left, mobs in placement order from 0.

#include "StageBuildReport.h"

#include <string>
#include <vector>

// Whether the stage as built is fit to be played: read without data errors,
// built, and with a target. `otherErrors` are error lines logged during the run
// that the report does not hold.
bool isSoundStage(const StageBuildReport& report, const std::vector<std::string>& otherErrors);

std::string describeStageBuild(const StageBuildReport& report, const std::vector<std::string>& otherErrors);
