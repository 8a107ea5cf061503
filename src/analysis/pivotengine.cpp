/*
 * Computes a pivot over a TPivotData in passes. ComputePivot restricts the layout to the data's
 * fields, settles the measures and builds masks of excluded values, then places each kept row at a
 * leaf of a row AxisTree and of a column AxisTree. Measures are accumulated in the leaf crossing's
 * block, and each touched leaf block is then merged into every ancestor crossing so that subtotals
 * and totals exist. Blocks sit in one flat array, or past kDenseLimit in a hash keyed by crossing.
 * AxisLayout then walks each tree into ordered headers, whose nodes TPivotResult::Value uses to
 * read the aggregates.
 */
#include "analysis/pivotengine.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

namespace nolt {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Crossings of all row and column items held in one flat array up to this
// many aggregates; beyond it only the crossings that hold data are stored.
constexpr qint64 kDenseLimit = 2'000'000;

// One measure at one crossing: records counts every source row reaching it and count only the
// non-NaN values, so counting rows and counting a field's values can differ.
struct Accumulator {
    double sum = 0;
    double min = 0;
    double max = 0;
    qint64 count = 0;    // values that were not empty
    qint64 records = 0;  // source rows

    void Add(double value)
    {
        ++records;
        // An empty value adds a record but touches neither the sum nor the bounds.
        if (std::isnan(value))
            return;
        // The first real value seeds min and max, so values 5 and 7 give min 5 and not the initial
        // 0.
        if (count == 0) {
            min = max = value;
        } else {
            min = std::min(min, value);
            max = std::max(max, value);
        }
        sum += value;
        ++count;
    }
    void Merge(const Accumulator& other)
    {
        // A block never reached adds nothing; one reached only by empty values adds records and
        // leaves the sum and bounds as they are.
        if (other.records == 0)
            return;
        records += other.records;
        if (other.count == 0)
            return;
        if (count == 0) {
            min = other.min;
            max = other.max;
        } else {
            min = std::min(min, other.min);
            max = std::max(max, other.max);
        }
        sum += other.sum;
        count += other.count;
    }
    double Result(TPivotAggregate aggregate, bool countRows) const
    {
        // A crossing with no rows gives NaN, which FormatPivotNumber shows as an empty text.
        if (records == 0)
            return kNaN;
        switch (aggregate) {
        case TPivotAggregate::Count:
            // Measures without a field count source rows; measures with a field count their
            // non-empty values.
            return double(countRows ? records : count);
        case TPivotAggregate::Sum:
            // A sum over only empty values is NaN, not 0.
            return count ? sum : kNaN;
        case TPivotAggregate::Min:
            return count ? min : kNaN;
        case TPivotAggregate::Max:
            return count ? max : kNaN;
        case TPivotAggregate::Average:
            return count ? sum / double(count) : kNaN;
        }
        return kNaN;
    }
};

// The items of one axis as a tree: node 0 is the whole axis, the nodes at
// depth d group the rows by the first d fields.
struct AxisTree {
    // Node 0, the axis root, is created up front with no parent, code 0 and depth 0.
    std::vector<int> parent{-1};
    std::vector<int> code{0};
    std::vector<int> depth{0};
    std::vector<std::vector<int>> children{{}};
    // Finds a child by its parent and its code, so each distinct path of codes becomes exactly one
    // node.
    std::unordered_map<quint64, int> index;

    int Child(int node, int childCode)
    {
        // Packs the parent node into the high 32 bits and the code into the low 32 bits; node 3
        // with code 5 gives (3 << 32) | 5.
        const quint64 key = (quint64(quint32(node)) << 32) | quint32(childCode);
        auto it = index.find(key);
        if (it != index.end())
            return it->second;
        // New nodes are numbered in creation order and added to their parent's children in that
        // order.
        const int id = int(parent.size());
        parent.push_back(node);
        code.push_back(childCode);
        depth.push_back(depth[node] + 1);
        children.emplace_back();
        children[node].push_back(id);
        index.emplace(key, id);
        return id;
    }
    int Size() const { return int(parent.size()); }
};

} // namespace

struct TPivotResult::Aggregates {
    int columnNodes = 1;
    int measures = 1;
    bool dense = true;
    // Each crossing owns `measures` consecutive accumulators, one per measure.
    std::vector<Accumulator> values;                // blocks of `measures`
    std::unordered_map<quint64, int> blocks;        // sparse: crossing -> block
    QVector<TPivotAggregate> aggregates;
    QVector<bool> countRows;

    quint64 Key(int rowNode, int columnNode) const
    {
        // Row-major: with 4 column nodes, row node 2 and column node 1 give key 9.
        return quint64(rowNode) * quint64(columnNodes) + quint64(columnNode);
    }
    // The block of a crossing, made when missing.
    int Block(int rowNode, int columnNode)
    {
        const quint64 key = Key(rowNode, columnNode);
        // The dense offset is the key times the measure count; it relies on values being sized for
        // every crossing beforehand.
        if (dense)
            return int(key) * measures;
        // A new sparse crossing gets its block at the end of values, which grows by one
        // accumulator per measure.
        auto [it, made] = blocks.try_emplace(key, int(values.size()));
        if (made)
            values.resize(values.size() + measures);
        return it->second;
    }
    // The block of a crossing, or -1 when it holds no data.
    int Find(int rowNode, int columnNode) const
    {
        const quint64 key = Key(rowNode, columnNode);
        // A dense crossing always has a block; one never reached holds records 0, so its Result is
        // NaN.
        if (dense)
            return int(key) * measures;
        auto it = blocks.find(key);
        return it == blocks.end() ? -1 : it->second;
    }
    double Value(int rowNode, int columnNode, int measure) const
    {
        const int block = Find(rowNode, columnNode);
        if (block < 0)
            return kNaN;
        return values[block + measure].Result(aggregates[measure], countRows[measure]);
    }
};

TPivotResult::TPivotResult() = default;

double TPivotResult::Value(int row, int column, int measure) const
{
    // Any index out of range, or a result never computed, gives NaN.
    if (!aggregates || row < 0 || row >= rows.size() || column < 0 || column >= columns.size() || measure < 0
        || measure >= measures.size())
        return kNaN;
    // Headers carry their tree node, so a header index maps straight to its crossing.
    return aggregates->Value(rows[row].node, columns[column].node, measure);
}

QString PivotEmptyLabel()
{
    return QStringLiteral("(празно)");
}

QStringList TPivotResult::HeaderTexts(bool rowAxis, int index, bool blankRepeats) const
{
    const QVector<TPivotHeader>& headers = rowAxis ? rows : columns;
    // One text per field of the axis, and at least one, so an axis without fields still gets a
    // column of header text.
    const int levels = qMax(1, (rowAxis ? rowFields : columnFields).size());
    QStringList texts;
    for (int i = 0; i < levels; ++i)
        texts.append(QString());
    // An index outside the headers gives only blank texts.
    if (index < 0 || index >= headers.size())
        return texts;
    const TPivotHeader& header = headers[index];
    // The empty value is shown with the PivotEmptyLabel text instead of "".
    const auto label = [](const QString& text) { return text.isEmpty() ? PivotEmptyLabel() : text; };
    // The grand total puts its fixed text in the first level only.
    if (header.kind == TPivotHeader::Kind::GrandTotal) {
        texts[0] = QStringLiteral("Общо");
        return texts;
    }
    const QVector<TPivotHeader>::size_type last = header.path.size() - 1;
    const TPivotHeader* previous = index > 0 ? &headers[index - 1] : nullptr;
    // With blankRepeats, a level stays blank while the previous header is an item with the same
    // labels at this and every outer level; after [A, X], the header [A, Y] shows "" and "Y".
    bool same = blankRepeats && previous && previous->kind == TPivotHeader::Kind::Item;
    for (int level = 0; level < header.path.size() && level < levels; ++level) {
        // A subtotal writes its fixed prefix and its own label at its deepest level; its outer
        // levels stay blank.
        if (header.kind == TPivotHeader::Kind::Subtotal && level == last) {
            texts[level] = QStringLiteral("Общо ") + label(header.path[level]);
            break;
        }
        // Never true at the innermost level, so a header's deepest label is always shown.
        same = same && level < previous->path.size() && previous->path[level] == header.path[level]
            && level < last;
        if (header.kind == TPivotHeader::Kind::Subtotal) {
            // The subtotal closes its item: the outer labels are those above.
            continue;
        }
        if (!same)
            texts[level] = label(header.path[level]);
    }
    return texts;
}

QString FormatPivotNumber(double value, bool integral)
{
    // NaN, meaning no value, is shown as an empty text.
    if (std::isnan(value))
        return QString();
    // Fixed notation with "." as the point, and no decimals for integral values or two for the
    // rest.
    QString text = QString::number(value, 'f', integral ? 0 : 2);
    // Drops the sign of a rounded negative zero, so -0.004 shows as "0.00".
    if (text == QLatin1String("-0.00") || text == QLatin1String("-0"))
        text.remove(0, 1);
    // Skips a leading minus so that no separator is placed right after it.
    const int sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    int point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = text.size();
    // Inserts no-break spaces every three digits leftward from the point; "-1234567.50" has its
    // point at 8, so spaces go in at 5 and 2, giving "-1 234 567.50".
    for (int i = point - 3; i > sign; i -= 3)
        text.insert(i, QChar(0x00A0));
    return text;
}

QVector<TPivotMeasure> DefaultPivotMeasures(const TPivotData& data)
{
    // The first number field in field order is summed.
    for (const TPivotField& field : data.Fields()) {
        if (field.kind == TPivotFieldKind::Number)
            return {TPivotMeasure{field.name, TPivotAggregate::Sum}};
    }
    // An empty field name means counting rows; ComputePivot maps it to field -1.
    return {TPivotMeasure{QString(), TPivotAggregate::Count}};
}

namespace {

// Lays out the visible items of an axis below `node`, depth first.
struct AxisLayout {
    const AxisTree& tree;
    const TPivotData& data;
    const std::vector<int>& fields;
    const TPivotAxisSort& sort;
    const QList<QStringList>& collapsed;
    bool totals;
    // The label ranks of each level's codes, indexed by tree depth, used to order the children.
    std::vector<std::vector<int>> ranks;   // label rank of each code, per level
    // The sorting measure's value of a node against the other axis's root, used when ordering by
    // value.
    std::function<double(int)> total;      // the sorting measure's total of a node
    QVector<TPivotHeader> headers;

    void Walk(int node, QStringList& path)
    {
        const int levels = int(fields.size());
        const int depth = tree.depth[node];
        // The path gains the node's label on the way down and loses it on return, so it always
        // holds the labels of the current node.
        if (depth > 0)
            path.append(data.Label(fields[depth - 1], tree.code[node]));
        const bool expandable = depth < levels;
        // An axis without fields gets a single grand total header.
        if (depth == 0 && levels == 0) {
            headers.append(TPivotHeader{TPivotHeader::Kind::GrandTotal, {}, false, false, 0});
            return;
        }
        // Collapsed items are matched by their whole label path, so equal labels under different
        // parents are told apart.
        const bool isCollapsed = depth > 0 && expandable && collapsed.contains(path);
        // Leaves and collapsed items each become one Item header, flagged with whether they have
        // levels below them.
        if (depth > 0 && (!expandable || isCollapsed)) {
            headers.append(TPivotHeader{TPivotHeader::Kind::Item, path, expandable, isCollapsed, node});
        } else {
            // Works on a copy, so ordering never changes the tree the aggregates were keyed by.
            std::vector<int> children = tree.children[node];
            Order(children, depth);
            for (int child : children)
                Walk(child, path);
            // Totals come after the children, so a subtotal follows its items and the grand total
            // ends the axis; without totals an expanded item has no header of its own.
            if (totals) {
                const auto kind = depth == 0 ? TPivotHeader::Kind::GrandTotal : TPivotHeader::Kind::Subtotal;
                headers.append(TPivotHeader{kind, path, depth > 0, false, node});
            }
        }
        if (depth > 0)
            path.removeLast();
    }

    void Order(std::vector<int>& children, int depth)
    {
        const std::vector<int>& rank = ranks[depth];
        const bool descending = sort.descending;
        // Sorting by value orders the children by their total for the chosen measure.
        if (sort.by == TPivotAxisSort::By::Value) {
            std::vector<std::pair<double, int>> keyed;
            keyed.reserve(children.size());
            for (int child : children)
                keyed.emplace_back(total(child), child);
            std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
                const bool an = std::isnan(a.first);
                const bool bn = std::isnan(b.first);
                // Items without a value sort last in either direction.
                if (an || bn)
                    return !an && bn;  // items without a value last
                if (a.first != b.first)
                    return descending ? a.first > b.first : a.first < b.first;
                // Equal values fall back to ascending label rank, even in a descending sort.
                return rank[tree.code[a.second]] < rank[tree.code[b.second]];
            });
            for (size_t i = 0; i < keyed.size(); ++i)
                children[i] = keyed[i].second;
            return;
        }
        // Otherwise children follow their label rank, reversed when descending; each code has its
        // own rank, so no two children tie.
        std::sort(children.begin(), children.end(), [&](int a, int b) {
            const int ra = rank[tree.code[a]];
            const int rb = rank[tree.code[b]];
            return descending ? ra > rb : ra < rb;
        });
    }
};

std::vector<int> FieldIndexes(const TPivotData& data, const QStringList& names)
{
    std::vector<int> indexes;
    // A name without a field gives -1.
    for (const QString& name : names)
        indexes.push_back(data.FieldIndex(name));
    return indexes;
}

} // namespace

TPivotResult ComputePivot(const TPivotData& data, const TPivotLayout& requested)
{
    const TPivotLayout layout = requested.RestrictedTo(data);
    TPivotResult result;
    result.rowFields = layout.rows;
    result.columnFields = layout.columns;
    // A layout without measures gets the defaults, so measureCount is never 0 when the data has
    // fields.
    result.measures = layout.measures.isEmpty() ? DefaultPivotMeasures(data) : layout.measures;
    const std::vector<int> rowFields = FieldIndexes(data, layout.rows);
    const std::vector<int> columnFields = FieldIndexes(data, layout.columns);
    for (int field : rowFields)
        result.rowFieldCaptions.append(data.Fields()[field].caption);
    for (int field : columnFields)
        result.columnFieldCaptions.append(data.Fields()[field].caption);

    auto aggregates = std::make_shared<TPivotResult::Aggregates>();
    const int measureCount = result.measures.size();
    std::vector<int> measureFields;
    for (const TPivotMeasure& measure : result.measures) {
        // An empty field name becomes -1, a measure that counts rows and shows the row caption.
        const int field = measure.field.isEmpty() ? -1 : data.FieldIndex(measure.field);
        measureFields.push_back(field);
        aggregates->aggregates.append(measure.aggregate);
        aggregates->countRows.append(field < 0);
        const QString caption = field < 0 ? QStringLiteral("редове") : data.Fields()[field].caption;
        result.measureCaptions.append(PivotAggregateCaption(measure.aggregate) + QStringLiteral(" - ") + caption);
    }
    aggregates->measures = measureCount;

    // Values left out, as a mask over each filtered field's codes.
    std::vector<std::pair<int, std::vector<char>>> masks;
    for (auto it = layout.excluded.cbegin(); it != layout.excluded.cend(); ++it) {
        const int field = data.FieldIndex(it.key());
        const QSet<QString> labels(it.value().cbegin(), it.value().cend());
        // The mask has one entry per code of the field; a value is excluded when its label is
        // among the layout's labels, so "" excludes the empty value.
        std::vector<char> mask(data.DistinctCount(field), 0);
        bool any = false;
        for (int code = 0; code < data.DistinctCount(field); ++code) {
            if (labels.contains(data.Label(field, code)))
                mask[code] = any = true;
        }
        // A filter that matches no value adds no mask and costs nothing per row.
        if (any)
            masks.emplace_back(field, std::move(mask));
    }

    // First pass: the innermost item of each axis for every row kept.
    AxisTree rowTree;
    AxisTree columnTree;
    const int count = data.RowCount();
    std::vector<int> rowLeaf(count, -1);
    std::vector<int> columnLeaf(count, -1);
    // Keeps the previous row's codes and leaf; consecutive rows with the same codes reuse that
    // leaf without any hash look-up. An axis without fields always lands on node 0.
    const auto leafOf = [&](AxisTree& tree, const std::vector<int>& fields, std::vector<int>& lastCodes,
                            int& lastLeaf, int row) {
        bool same = lastLeaf >= 0;
        for (size_t i = 0; same && i < fields.size(); ++i)
            same = data.Code(fields[i], row) == lastCodes[i];
        if (same)
            return lastLeaf;
        int node = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            lastCodes[i] = data.Code(fields[i], row);
            node = tree.Child(node, lastCodes[i]);
        }
        lastLeaf = node;
        return node;
    };
    std::vector<int> lastRowCodes(rowFields.size());
    std::vector<int> lastColumnCodes(columnFields.size());
    int lastRowLeaf = -1;
    int lastColumnLeaf = -1;
    // Rows holding any excluded value keep leaf -1 and are skipped by the second pass.
    for (int row = 0; row < count; ++row) {
        bool kept = true;
        for (const auto& [field, mask] : masks) {
            if (mask[data.Code(field, row)]) {
                kept = false;
                break;
            }
        }
        if (!kept)
            continue;
        rowLeaf[row] = leafOf(rowTree, rowFields, lastRowCodes, lastRowLeaf, row);
        columnLeaf[row] = leafOf(columnTree, columnFields, lastColumnCodes, lastColumnLeaf, row);
        // sourceRows counts only the rows kept by the filters.
        ++result.sourceRows;
    }

    // Second pass: aggregate the rows at their innermost crossing.
    aggregates->columnNodes = columnTree.Size();
    // Row nodes times column nodes times measures: 1000 × 500 × 4 is 2,000,000 and stays dense,
    // while one node more switches to the hash.
    const qint64 crossings = qint64(rowTree.Size()) * columnTree.Size() * measureCount;
    aggregates->dense = crossings <= kDenseLimit;
    if (aggregates->dense)
        aggregates->values.resize(size_t(crossings));
    std::vector<std::pair<int, int>> touched;
    for (int row = 0; row < count; ++row) {
        if (rowLeaf[row] < 0)
            continue;
        const int block = aggregates->Block(rowLeaf[row], columnLeaf[row]);
        // Taken after Block, since a sparse Block can grow values and move it.
        Accumulator* acc = &aggregates->values[block];
        // A leaf crossing enters `touched` once, when its first row arrives.
        if (acc->records == 0)
            touched.emplace_back(rowLeaf[row], columnLeaf[row]);
        for (int m = 0; m < measureCount; ++m)
            acc[m].Add(measureFields[m] < 0 ? kNaN : data.Number(measureFields[m], row));
    }

    // Roll every innermost crossing up into the items and totals above it.
    std::vector<int> columnChain;
    for (const auto& [rowNode, columnNode] : touched) {
        const int leafBlock = aggregates->Find(rowNode, columnNode);
        // Copies the leaf block because sparse Block calls below can grow values and invalidate
        // iterators into it.
        const std::vector<Accumulator> leaf(aggregates->values.begin() + leafBlock,
                                            aggregates->values.begin() + leafBlock + measureCount);
        columnChain.clear();
        // The chain runs from the leaf column node up to the column root.
        for (int c = columnNode; c >= 0; c = columnTree.parent[c])
            columnChain.push_back(c);
        // Every ancestor row node is crossed with every node in the column chain, except the leaf
        // crossing itself; a depth-2 row leaf and a depth-1 column leaf give 3 × 2 − 1 = 5 merges.
        for (int r = rowNode; r >= 0; r = rowTree.parent[r]) {
            for (int c : columnChain) {
                if (r == rowNode && c == columnNode)
                    continue;
                const int block = aggregates->Block(r, c);
                for (int m = 0; m < measureCount; ++m)
                    aggregates->values[block + m].Merge(leaf[m]);
            }
        }
    }

    // The visible items in order.
    const auto layOut = [&](const AxisTree& tree, const std::vector<int>& fields, const TPivotAxisSort& sort,
                            const QList<QStringList>& collapsed, bool totals, bool rowAxis) {
        AxisLayout axis{tree, data, fields, sort, collapsed, totals, {}, {}, {}};
        for (int field : fields)
            axis.ranks.push_back(data.LabelRanks(field));
        axis.ranks.emplace_back();
        // The sort's measure index is clamped into the measures that exist.
        const int measure = qBound(0, sort.measure, measureCount - 1);
        // A row node is read against column node 0 and a column node against row node 0, so items
        // are ordered by their totals across the other axis.
        axis.total = [&, measure, rowAxis](int node) {
            return rowAxis ? aggregates->Value(node, 0, measure) : aggregates->Value(0, node, measure);
        };
        QStringList path;
        axis.Walk(0, path);
        return axis.headers;
    };
    // Both axes are laid out after all aggregates exist, since ordering by value reads their
    // totals.
    result.rows = layOut(rowTree, rowFields, layout.rowSort, layout.collapsedRows, layout.rowTotals, true);
    result.columns = layOut(columnTree, columnFields, layout.columnSort, layout.collapsedColumns,
                            layout.columnTotals, false);
    result.aggregates = std::move(aggregates);
    return result;
}

} // namespace nolt
