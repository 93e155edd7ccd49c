/*
 * Sorts log lines by the prefix they start with.
 */
#include "LogLines.h"

bool isWarningOrError(const std::string& line)
{
    if (line.rfind("error: ", 0) == 0)
        return true;
    // The size test comes first and keeps the index reads inside the line.
    return line.size() > 2 && line[1] == '/' && (line[0] == 'W' || line[0] == 'E' || line[0] == 'F');
}
