/*
 * Turns slot numbers into file names and moves whole save images between those files and memory. A
 * page and slot give a file number, the number gives a name, and a number out of range gives an
 * empty name, which the exists, read and write functions each answer with false. Reading ends with
 * CheckSaveImage, so an image that reaches the caller has passed it; writing stores the bytes as
 * they stand.
 */
#include "screens/SaveFile.h"

#include <cstdio>
#include <cstring>

#include "app/App.h"
#include "app/GameMode.h"
#include "platform/File.h"
#include "scenario/Scenario.h"

namespace {

// The text index is kept as the scenario's byte minus 2.
constexpr int32_t TEXT_INDEX_LOWEST = -2;
// A scenario byte of 0 is stored as -2 and one of 255 as 253, so the two limits are the ends of
// what a byte can give.
constexpr int32_t TEXT_INDEX_HIGHEST = 255 - 2;

template <size_t N>
bool Terminated(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

template <size_t Rows, size_t N>
bool AllTerminated(const char (&rows)[Rows][N])
{
    for (const auto& row : rows) {
        if (!Terminated(row)) return false;
    }
    return true;
}

// An inverted entry ends where its stored byte is 0xFF.
template <size_t Rows, size_t N>
bool AllInvertedTerminated(const char (&rows)[Rows][N])
{
    for (const auto& row : rows) {
        // An image of zero bytes fails here, since its back-log holds no 0xFF.
        if (std::memchr(row, 0xFF, N) == nullptr) return false;
    }
    return true;
}

}  // namespace

int SaveFileNumber(int page, int slot)
{
    // Outside the ranges a number could name another page's file: slot 24 of page 0 would be slot
    // 0 of page 1.
    if (page < 0 || page >= SAVE_PAGES || slot < 0 || slot >= SAVE_SLOTS_PER_PAGE) return -1;
    return slot + page * SAVE_SLOTS_PER_PAGE;
}

std::string SaveFileName(int fileNumber)
{
    if (fileNumber < 0 || fileNumber >= SAVE_FILE_COUNT) return std::string();
    char name[32];
    std::snprintf(name, sizeof name, "sav2\\savefile%02d.sav", fileNumber);
    return name;
}

bool SaveFileExists(int fileNumber)
{
    const std::string name = SaveFileName(fileNumber);
    return !name.empty() && platform::FileExists(name);
}

bool ReadSaveFile(int fileNumber, SaveData& image)
{
    const std::string name = SaveFileName(fileNumber);
    if (name.empty()) return false;
    platform::CHostFile file;
    if (!file.OpenRead(name) || file.Size() != static_cast<int64_t>(SAVE_DATA_SIZE)) return false;
    // Read and checked in a copy of its own, so that a file that fails
    // leaves the caller's image as it was.
    static SaveData candidate;
    // The size was compared before, so a short read here means the reading itself failed.
    if (!file.ReadExact(candidate.Bytes(), SAVE_DATA_SIZE)) return false;
    file.Close();
    if (!CheckSaveImage(candidate)) return false;
    std::memcpy(image.Bytes(), candidate.Bytes(), SAVE_DATA_SIZE);
    return true;
}

bool WriteSaveFile(int fileNumber, const SaveData& image)
{
    const std::string name = SaveFileName(fileNumber);
    if (name.empty()) return false;
    return platform::WriteWholeFile(name, image.Bytes(), SAVE_DATA_SIZE);
}

bool CheckSaveImage(const SaveData& image)
{
    // returnMode is unsigned, so only its upper end needs a test.
    if (image.returnMode > MODE_LAST) return false;
    if (image.windowType > WINDOW_CINEMA) return false;
    if (image.backlogCount < 0 || image.backlogCount > APP_BACKLOG_USED) return false;
    if (image.textIndex < TEXT_INDEX_LOWEST || image.textIndex > TEXT_INDEX_HIGHEST) return false;
    if (!AllTerminated(image.layerNames) || !AllTerminated(image.charaNames) ||
        !AllTerminated(image.animImageNames)) {
        return false;
    }
    if (!Terminated(image.bgmName) || !Terminated(image.scriptName) || !Terminated(image.loopSeName) ||
        !Terminated(image.speakerName) || !Terminated(image.textPlain) || !Terminated(image.textCopy)) {
        return false;
    }
    return AllInvertedTerminated(image.backlogText) && AllInvertedTerminated(image.backlogSpeaker) &&
           AllInvertedTerminated(image.backlogVoice);
}
