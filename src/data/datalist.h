#pragma once
// The item/list pattern of the project data classes.
//
// Items are shared objects (std::shared_ptr): a list, another item or a program-wide
// variable holds a reference, and handing an item to a list or out of one never copies it.
// Every item class offers InitData(), Copy(const T& vData) (deep) and
// CheckModify(const T& vData) (true when any field differs).
//
// A list holds references to items of one class at 1-based 16-bit positions.
#include "platform/vbraise.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace data {

// Error 91: a data class was handed a null object reference where it needs an object.
[[noreturn]] inline void raiseNoObject(const QString& source)
{
    vb::raise(91, source, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
}

// The reference itself; error 91 (source `source`) when it is null.
template <class T>
std::shared_ptr<T> requireObject(std::shared_ptr<T> p, const char* source)
{
    if (!p)
        raiseNoObject(QString::fromLatin1(source));
    return p;
}

template <class Item>
class DataList {
public:
    using item_type = Item;
    using ItemPtr = std::shared_ptr<Item>;

    // The iterator of a const list: each position read as a pointer to a const item.
    class ConstIterator {
    public:
        using base = typename std::vector<ItemPtr>::const_iterator;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::shared_ptr<const Item>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        ConstIterator() = default;
        explicit ConstIterator(base it) : it_(it) {}
        value_type operator*() const { return *it_; }
        value_type operator[](difference_type n) const { return it_[n]; }
        ConstIterator& operator++() { ++it_; return *this; }
        ConstIterator operator++(int) { ConstIterator t = *this; ++it_; return t; }
        ConstIterator& operator--() { --it_; return *this; }
        ConstIterator operator--(int) { ConstIterator t = *this; --it_; return t; }
        ConstIterator& operator+=(difference_type n) { it_ += n; return *this; }
        ConstIterator& operator-=(difference_type n) { it_ -= n; return *this; }
        friend ConstIterator operator+(ConstIterator a, difference_type n) { return a += n; }
        friend ConstIterator operator+(difference_type n, ConstIterator a) { return a += n; }
        friend ConstIterator operator-(ConstIterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const ConstIterator& a, const ConstIterator& b) { return a.it_ - b.it_; }
        friend bool operator==(const ConstIterator& a, const ConstIterator& b) { return a.it_ == b.it_; }
        friend auto operator<=>(const ConstIterator& a, const ConstIterator& b) { return a.it_ <=> b.it_; }

    private:
        base it_;
    };

    DataList() = default;
    DataList(const DataList&) = delete; // lists are shared objects: use Copy for a duplicate
    DataList& operator=(const DataList&) = delete;
    virtual ~DataList() = default;

    // A new, empty inner collection; the items held before are dropped.
    void InitData() { items_ = std::vector<ItemPtr>(); }

    // Drops this list's items, then appends a new item of the item class per source item,
    // filled by the item's own Copy. The source is read before anything is dropped, so a
    // list copied onto itself keeps its content.
    void Copy(const DataList& obj)
    {
        std::vector<ItemPtr> fresh;
        fresh.reserve(obj.items_.size());
        for (const ItemPtr& src : obj.items_) {
            auto n = std::make_shared<Item>();
            n->Copy(*src);
            fresh.push_back(std::move(n));
        }
        items_ = std::move(fresh);
    }

    // True when the counts differ, or the items at some position differ by their own
    // CheckModify; stops at the first difference.
    bool CheckModify(const DataList& vData) const
    {
        if (items_.size() != vData.items_.size())
            return true;
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i]->CheckModify(*vData.items_[i]))
                return true;
        return false;
    }

    // Appends the given item itself, not a copy. A null reference is refused (error 91),
    // so every position of a list always holds an item.
    void Add(ItemPtr item)
    {
        if (!item)
            raiseNoObject(QStringLiteral("Add"));
        items_.push_back(std::move(item));
    }

    // Creates a new item (with its unset values), appends it and returns it.
    ItemPtr AddNew()
    {
        auto n = std::make_shared<Item>();
        items_.push_back(n);
        return n;
    }

    // Removes every item, from the last position to the first.
    void Clear()
    {
        while (!items_.empty())
            items_.pop_back();
    }

    // The number of items; error 6 beyond 32767.
    int16_t count() const
    {
        if (items_.size() > 32767)
            vb::raise(vb::ErrOverflow, QStringLiteral("count"));
        return static_cast<int16_t>(items_.size());
    }

    // The item at the 1-based position (a reference to the list's own object, so a field
    // set on it changes the list's content); error 9 outside 1..count. A const list hands its
    // items out as const ones: what is read through a const holder cannot be written.
    ItemPtr item(int Index) { return items_[at(Index)]; }
    std::shared_ptr<const Item> item(int Index) const { return items_[at(Index)]; }

    // Removes the item at the 1-based position; the items behind move up. Error 9 outside.
    void itemDelete(int Index)
    {
        if (Index < 1 || static_cast<size_t>(Index) > items_.size())
            vb::raise(vb::ErrSubscript, QStringLiteral("itemDelete"));
        items_.erase(items_.begin() + (Index - 1));
    }

    // C++ iteration over the references, in list order: a writable list's items, or a const
    // list's as const ones.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    ConstIterator begin() const { return ConstIterator(items_.begin()); }
    ConstIterator end() const { return ConstIterator(items_.end()); }
    size_t size() const { return items_.size(); }
    void reserve(size_t n) { items_.reserve(n); }

protected:
    // The 0-based slot of a 1-based position; error 9 outside 1..count.
    size_t at(int Index) const
    {
        if (Index < 1 || static_cast<size_t>(Index) > items_.size())
            vb::raise(vb::ErrSubscript, QStringLiteral("item"));
        return static_cast<size_t>(Index) - 1;
    }

    [[noreturn]] static void raiseNoObject(const QString& source) { data::raiseNoObject(source); }

    // Appends, for each item of obj in order, a new item filled by the item's Copy; the
    // items held stay. The items of obj are taken before anything is appended, so a list
    // appended to itself doubles.
    void appendCopies(const DataList& obj)
    {
        const std::vector<ItemPtr> source = obj.items_;
        items_.reserve(items_.size() + source.size());
        for (const ItemPtr& src : source) {
            auto n = std::make_shared<Item>();
            n->Copy(*src);
            items_.push_back(std::move(n));
        }
    }

    std::vector<ItemPtr> items_;
};

} // namespace data
