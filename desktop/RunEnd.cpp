/*
 * Turns the lasting error state of an output stream, and the settings store's last flush error,
 * into a bool and one message.
 */
#include "RunEnd.h"

#include "engine/platform/UserDefault.h"

bool closeWrittenFile(std::ofstream& out, const std::string& file, std::string& error)
{
    if (!out.is_open())
        return true;
    out.flush();
    out.close();
    // Error bits stay set, so this one test covers earlier writes, the flush and the close.
    if (out)
        return true;
    error = "cannot write '" + file + "': it is cut short";
    return false;
}

bool progressIsSaved(std::string& error)
{
    const engine::UserDefault& store = engine::UserDefault::getInstance();
    if (store.getLastFlushError().empty())
        return true;
    error = "the progress is not saved: the last flush of " + engine::UserDefault::getFilePath() + " failed ("
            + store.getLastFlushError() + "); the file holds what was saved before";
    return false;
}
