// Deleting all data: every submitted file and every stored value, through the
// procedure DELETE_VALUES in the main transaction, after the user agreed.
#pragma once

#include <QString>

namespace nolt {

namespace db {
class Transaction;
}

class IDeleteAllDataUi {
public:
    virtual ~IDeleteAllDataUi() = default;
    // A warning question with Yes and No; true only for Yes.
    virtual bool Confirm(const QString& question) = 0;
    virtual void Inform(const QString& text) = 0;
};

// True when the data were deleted. A database error propagates and leaves
// the main transaction open and uncommitted.
bool DeleteAllData(db::Transaction& mainTransaction, IDeleteAllDataUi& ui);

} // namespace nolt
