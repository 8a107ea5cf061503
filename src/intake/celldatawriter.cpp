#include "intake/celldatawriter.h"

#include "db/query.h"
#include "db/transaction.h"

#include <QStringList>

namespace nolt {

namespace {

// The intake's own insert, as the file processing has always run it.
const char* const kInsertSql =
    "Insert Into cell_data(file_id,datacell_id,cell_value) values (:pfile_id,:pdatacell_id,:pcell_value)";

// An EXECUTE BLOCK of `rows` inserts with positional input parameters
// (file, cell, value per row). The values are declared with the column's
// type, so the layer rounds each one exactly as for the single insert.
QString BlockSql(int rows)
{
    QStringList inputs, inserts;
    for (int i = 0; i < rows; ++i) {
        const QString n = QString::number(i);
        inputs << QStringLiteral("f%1 bigint = ?, c%1 bigint = ?, v%1 numeric(18,2) = ?").arg(n);
        inserts << QStringLiteral("insert into cell_data (file_id, datacell_id, cell_value) values (:f%1, :c%1, :v%1);")
                       .arg(n);
    }
    return QStringLiteral("execute block (") + inputs.join(QStringLiteral(", ")) + QStringLiteral(") as begin ")
           + inserts.join(QLatin1Char(' ')) + QStringLiteral(" end");
}

} // namespace

TCellDataWriter::TCellDataWriter(db::Transaction& transaction, bool batched)
    : m_transaction(transaction), m_batched(batched)
{
    if (!m_batched) {
        m_insert = std::make_unique<db::Query>(m_transaction);
        m_insert->prepare(QString::fromLatin1(kInsertSql));
    } else {
        m_pending.reserve(kBatchRows);
    }
}

TCellDataWriter::~TCellDataWriter() = default;

void TCellDataWriter::Add(qint64 fileId, qint64 dataCellId, double value)
{
    if (!m_batched) {
        m_insert->setParam(QStringLiteral("pfile_id"), fileId);
        m_insert->setParam(QStringLiteral("pdatacell_id"), dataCellId);
        m_insert->setParam(QStringLiteral("pcell_value"), value);
        m_insert->execute();
        return;
    }
    m_pending.append({fileId, dataCellId, value});
    if (m_pending.size() == kBatchRows)
        Flush();
}

void TCellDataWriter::Flush()
{
    // Full blocks first, then the rest in blocks of falling powers of two,
    // so that at most a handful of statement shapes is ever prepared.
    const Row* rows = m_pending.constData();
    int left = static_cast<int>(m_pending.size());
    try {
        while (left >= kBatchRows) {
            Send(rows, kBatchRows);
            rows += kBatchRows;
            left -= kBatchRows;
        }
        for (int size = 128; left > 0; size /= 2) {
            while (left >= size) {
                Send(rows, size);
                rows += size;
                left -= size;
            }
        }
    } catch (...) {
        m_pending.clear();
        throw;
    }
    m_pending.clear();
}

db::Query& TCellDataWriter::Block(int rows)
{
    std::unique_ptr<db::Query>& block = m_blocks[rows];
    if (!block) {
        block = std::make_unique<db::Query>(m_transaction);
        block->setParamCheck(false);   // :f0 and friends are the block's own names
        block->prepare(BlockSql(rows));
    }
    return *block;
}

void TCellDataWriter::Send(const Row* rows, int count)
{
    db::Query& block = Block(count);
    for (int i = 0; i < count; ++i) {
        block.setParam(3 * i, rows[i].fileId);
        block.setParam(3 * i + 1, rows[i].cellId);
        block.setParam(3 * i + 2, rows[i].value);
    }
    block.execute();
}

} // namespace nolt
