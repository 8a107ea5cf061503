// TCellDataWriter: stores the values the intake reads into CELL_DATA. Values
// are collected and sent as EXECUTE BLOCK statements of up to kBatchRows
// inserts (the engine allows about 255 contexts per statement): on a server
// every statement is a network round trip, and on the embedded engine, too,
// one statement per 250 values costs less than one per value. Flush sends
// what is left, and must be called before the file's commit. The single
// insert per value stays available (the benchmarks compare the two).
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

    // batched: collect values and send them in blocks; otherwise one
    // insert per value.
    explicit TCellDataWriter(db::Transaction& transaction, bool batched = true);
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
