// Writing the back-log store of CApp: the text instructions and a taken
// choice write the entry at CApp.backlogCount, and the message window
// commits it by raising the count when it begins to show the text.  The
// store keeps at most APP_BACKLOG_USED entries; writing one more scrolls the
// oldest out.
#pragma once

class CApp;

// Writes text, speaker (null or empty for none) and voice into the entry at
// app.backlogCount, scrolling first when the store is full.  Each field is
// cut to its 256-byte entry on a character boundary.
void WriteBacklogEntry(CApp& app, const char* text, const char* speaker, const char* voice);

// Commits the entry written last; the count never passes the store's size.
void CommitBacklogEntry(CApp& app);
