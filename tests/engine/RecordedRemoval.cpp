/*
 * Wires the finder's callbacks to record each status text, count completions and keep the last
 * removed flag and failure map.
 */
#include "RecordedRemoval.h"

RecordedRemoval::RecordedRemoval(ProductID id)
    : finder(RemovalTool::CreateProductFinder(
          id, [this](const std::wstring& text) { states.push_back(text); },
          [this](bool removedFlag, RemovalTool::FailureMap& map) {
              ++completions;
              removed = removedFlag;
              failures = map;
          }))
{
}

unsigned long RecordedRemoval::FindAndRemove()
{
    finder->Find();
    try {
        finder->Remove();
    } catch (RemovalTool::UninstallErrorCode code) {
        return code;
    }
    return 0;
}
