// TElementList: an owning list of definition elements in the order they were
// read; the typed lists (TReportList, TSheetList, ...) hand out their items
// with their own type.
#pragma once

#include "reportdef/element.h"

#include <memory>
#include <vector>

namespace nolt {

class TElementList {
public:
    TElementList() = default;
    TElementList(const TElementList&) = delete;
    TElementList& operator=(const TElementList&) = delete;
    virtual ~TElementList() = default;

    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }

protected:
    TElement* addElement(std::unique_ptr<TElement> element)
    {
        m_items.push_back(std::move(element));
        return m_items.back().get();
    }
    TElement* elementAt(int index) const { return m_items.at(static_cast<std::size_t>(index)).get(); }

private:
    std::vector<std::unique_ptr<TElement>> m_items;
};

template <class T>
class TTypedElementList : public TElementList {
public:
    // Creates a new element at the end of the list and returns it.
    T* add() { return static_cast<T*>(addElement(std::make_unique<T>())); }
    T* at(int index) const { return static_cast<T*>(elementAt(index)); }
    T* operator[](int index) const { return at(index); }

    // Iteration in list order.
    class const_iterator {
    public:
        const_iterator(const TTypedElementList* list, int index) : m_list(list), m_index(index) {}
        T* operator*() const { return m_list->at(m_index); }
        const_iterator& operator++() { ++m_index; return *this; }
        bool operator!=(const const_iterator& o) const { return m_index != o.m_index; }
    private:
        const TTypedElementList* m_list;
        int m_index;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count()); }
};

using TReportList = TTypedElementList<TReport>;
using TSheetList = TTypedElementList<TSheet>;
using TVidList = TTypedElementList<TVid>;
using TColumnList = TTypedElementList<TColumn>;
using TCellList = TTypedElementList<TCell>;
using TDataCellList = TTypedElementList<TDataCell>;
using TInfoCellList = TTypedElementList<TInfoCell>;
using TCheckCellList = TTypedElementList<TCheckCell>;

} // namespace nolt
