#include "scenario/BacklogWriter.h"

#include <cstring>

#include "app/App.h"
#include "scenario/MessageText.h"

namespace {

void CopyEntry(char* dst, const char* src)
{
    CopyTextBounded(dst, APP_BACKLOG_ENTRY_SIZE, src, APP_BACKLOG_ENTRY_SIZE - 1);
}

// Entry j receives entry j + 1 for every used entry but the last, which is
// the one about to be written.
void ScrollOut(CApp& app)
{
    for (int j = 0; j < APP_BACKLOG_USED - 1; ++j) {
        CopyEntry(app.backlogText[j], app.backlogText[j + 1]);
        CopyEntry(app.backlogSpeaker[j], app.backlogSpeaker[j + 1]);
        CopyEntry(app.backlogVoice[j], app.backlogVoice[j + 1]);
    }
    app.backlogCount = APP_BACKLOG_USED - 1;
}

}  // namespace

void WriteBacklogEntry(CApp& app, const char* text, const char* speaker, const char* voice)
{
    if (app.backlogCount >= APP_BACKLOG_USED) ScrollOut(app);
    if (app.backlogCount < 0) app.backlogCount = 0;
    const int i = app.backlogCount;
    CopyEntry(app.backlogText[i], text);
    CopyEntry(app.backlogSpeaker[i], speaker);
    CopyEntry(app.backlogVoice[i], voice);
}

void CommitBacklogEntry(CApp& app)
{
    if (app.backlogCount < APP_BACKLOG_USED) ++app.backlogCount;
}
