// The questions the knowledge-base windows ask of the database beyond their
// own lists: which resolutions a problem may still be linked to.
//
//   TKnowledgeBase kb(db);
//   for (const TResolutionEntry& r : kb.UnlinkedResolutions("P1")) ...
#pragma once

#include <QList>
#include <QString>

class THdbc;

struct TResolutionEntry {
    QString Code;
    QString Description;
};

class TKnowledgeBase {
public:
    explicit TKnowledgeBase(THdbc& db) : db_(db) {}

    // The resolutions not yet linked to the problem, by code.
    QList<TResolutionEntry> UnlinkedResolutions(const QString& problem) const;

private:
    THdbc& db_;
};
