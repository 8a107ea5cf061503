/*
 * Points a data set at a given set of statements: it closes the set, swaps in the select, write
 * and refresh statements and the generator, and, unless the set is read-only, stamps new rows with
 * the given file.
 */
#include "usertables/usertabledataset.h"

#include "ui/dataset.h"

namespace nolt {

void ApplyDataStatements(TDataSet& dataSet, const TDataStatements& s, qint64 fileId)
{
    // The set is closed before its statements are replaced.
    dataSet.Close();
    dataSet.SetSelectSQL(s.select);
    dataSet.SetModifySQL(s.modify);
    dataSet.SetInsertSQL(s.insert);
    dataSet.SetDeleteSQL(s.remove);
    dataSet.SetRefreshSQL(s.refresh);
    dataSet.SetGenerator(s.generatorField, s.generatorName);
    if (s.readOnly()) {
        // A read-only set gets no new-row hook.
        dataSet.OnNewRecord = nullptr;
        return;
    }
    // fileId is captured by value, so with 40, every row inserted later gets FILE_ID 40.
    dataSet.OnNewRecord = [fileId](TDataSet& set) { set.SetValue(QStringLiteral("FILE_ID"), fileId); };
}

} // namespace nolt
