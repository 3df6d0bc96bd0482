#include "sremonitorrecord.h"

#include "orx/journal.h"

extern "C" Q_DECL_EXPORT void SREMonitorPost(const SREMonitorRecord *record)
{
    QJsonObject data{{"operation", record->operation}, {"result", record->result},
                     {"errorCode", record->errorCode}, {"errorText", record->errorText},
                     {"status", record->status},       {"level", record->level},
                     {"category", record->category}};
    for (auto it = record->details.begin(); it != record->details.end(); ++it)
        data.insert(it.key(), it.value());
    orx::journal::event(record->module, data);
}
