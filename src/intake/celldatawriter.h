// TCellDataWriter: stores the values the intake reads into CELL_DATA. On an
// embedded database each value goes through one prepared insert at once.
// On a server, where every statement is a network round trip, values are
// collected and sent as EXECUTE BLOCK statements of up to kBatchRows
// inserts (the engine allows about 255 contexts per statement); Flush sends
// what is left, and must be called before the file's commit.
#pragma once

#include <QVector>
#include <QtGlobal>

#include <map>
#include <memory>

namespace nolt {

namespace db {
class Query;
class Transaction;
}

class TCellDataWriter {
public:
    static constexpr int kBatchRows = 250;

    // batched: collect values and send them in blocks (the connection is
    // remote); otherwise one insert per value.
    TCellDataWriter(db::Transaction& transaction, bool batched);
    // Batched when the transaction's connection goes to a server.
    explicit TCellDataWriter(db::Transaction& transaction);
    ~TCellDataWriter();

    void Add(qint64 fileId, qint64 dataCellId, double value);
    // Sends the values still waiting (batched mode); a no-op otherwise.
    void Flush();
    // Forgets the values still waiting (the file is being rolled back).
    void Discard() { m_pending.clear(); }

private:
    struct Row {
        qint64 fileId;
        qint64 cellId;
        double value;
    };
    db::Query& Block(int rows);
    void Send(const Row* rows, int count);

    db::Transaction& m_transaction;
    bool m_batched;
    std::unique_ptr<db::Query> m_insert;
    std::map<int, std::unique_ptr<db::Query>> m_blocks;   // rows per statement -> prepared block
    QVector<Row> m_pending;
};

} // namespace nolt
