// The stage file with the catalogue. The input is the stage file, then the line
// "=====" and the catalogue; without that line the shipped catalogue is used.

#include "FuzzSupport.h"

#include "Classes/StageData.h"

#include <cmath>

// Each run splits the input in two files, loads them as stage 1 and checks that the numbers that
// come out are finite. The errors of the load are collected but not judged, so a refused file is
// an accepted outcome, and the checks apply to whatever the stage then holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Read once and kept for later runs; it stays empty if the file cannot be opened.
    static const std::string shippedCatalogue = [] {
        std::string bytes;
        if (std::FILE* file = std::fopen(SHYGLIMPSE_RESOURCE_DIR "/data/ObjectInfo.plist", "rb")) {
            char buffer[4096];
            for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                bytes.append(buffer, read);
            std::fclose(file);
        }
        return bytes;
    }();
    const std::string input = fuzz::asText(data, size);
    const std::string marker = "\n=====\n";
    // The first marker splits. In "A\n=====\nB" it is found at 1 and is 7 long, so the catalogue
    // starts at 8. Without one, npos makes the whole input the stage file.
    const std::size_t split = input.find(marker);
    fuzz::writeFile("stage1.plist", input.substr(0, split));
    // Written on every run, so a catalogue from an earlier input is never reused.
    fuzz::writeFile(StageData::kCatalogueFile,
                    split == std::string::npos ? shippedCatalogue : input.substr(split + marker.size()));
    StageData stage;
    std::vector<StageBuildError> errors;
    stage.load(1, errors);
    const StageData::Settings& settings = stage.getSettings();
    fuzz::require(std::isfinite(settings.time), "a stage's time is finite");
    for (const StageData::Object& object : stage.getObjects())
        fuzz::require(std::isfinite(object.position.x) && std::isfinite(object.position.y)
                          && std::isfinite(object.scaleX) && std::isfinite(object.scaleY),
                      "an object's numbers are finite");
    for (const StageData::MobKind& kind : stage.getMobKinds())
        fuzz::require(std::isfinite(kind.hitFractions.size.width) && std::isfinite(kind.hitFractions.origin.x),
                      "a mob kind's numbers are finite");
    return 0;
}
