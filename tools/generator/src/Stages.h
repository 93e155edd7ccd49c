// The ten stages (field size, time, crowd size, object placements) and the object
// catalogue, written as the property lists the play field reads.
#pragma once

#include <string>
#include <vector>

namespace gen {

struct Placement {
    std::string frame;
    double posX, posY;  // design units, origin at the field's lower-left corner
    std::string anchor;
    bool flipX;
};

struct Stage {
    int number;
    int col, row;
    double time;
    int mob;
    std::vector<Placement> objects;
    // from the placement grid, for the report
    int cells = 0;
    int covered = 0;
};

// Lays the objects out so that the crowd grid keeps more free cells than covered ones
// and its last cell free. Sizes are in design units.
std::vector<Stage> buildStages(double tileW, double tileH, double mobW, double mobH);

void writeStages(const std::string& root, const std::vector<Stage>& stages);
// hitRect per mob kind / target: fractions x, y, w, h of the frame's box.
struct Fractions {
    double x, y, w, h;
};
void writeCatalogue(const std::string& root, const std::vector<Fractions>& mobRects,
                    const std::vector<Fractions>& targetRects, const std::vector<double>& targetScale,
                    const std::vector<std::pair<double, double>>& zoomPoints);

}  // namespace gen
