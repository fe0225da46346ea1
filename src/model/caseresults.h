#pragma once
// The results of the automatic design: the result lists with their master copy, the
// exchange list for the stability program and the side tables kept per result, in one
// object (`Design::Results`).
//
// Entry k of KekkaList, KekkaCostList, CaseRowFreeLengths, CaseStrataLengths, CaseHanGroups
// and TrelKekkaList belongs to the same result, and so does entry k of the fixed tables
// PatternSpecs and GroupRowTable (results 0 to 500). A result is appended by Append only,
// so that an index means the same result in every list; the lists keep the order of the
// search (the result window sorts only its grid rows, each of which carries its index).
#include "data/trelkekka.h"
#include "model/constshared.h"
#include "model/sectionstate.h"
#include "records/hangrouprecord.h"
#include "records/kekkarecord.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Slot counts of a case and of the fixed side tables.
namespace caseslots {
inline constexpr int kRangeSlots = 11;   // slope-range slots 0 to 10 (slot 10 is never laid out)
inline constexpr int kRowSlots = 101;    // rows 0 to 100: a case has at most 101 rows
inline constexpr int kSoilCodes = 11;    // soil codes 0 to 10
inline constexpr int kResultSlots = 501; // results 0 to 500 of the fixed side tables
// Element of the head extra length of row r in AncStrataLengths: kHeadExtraBase + r.
inline constexpr int kHeadExtraBase = kSoilCodes * kRowSlots; // 1111
inline constexpr int kStrataEntries = kHeadExtraBase + kRowSlots; // 1212

template <typename T>
using RowArray = std::array<T, kRowSlots>;
template <typename T>
using RangeArray = std::array<T, kRangeSlots>;
} // namespace caseslots

// The rounded free length (m) of each row of one result, in the sorted row order.
using AncRowFreeLengths = caseslots::RowArray<double>;
// Element s × 101 + r: length (m) of row r's anchor line in ground of soil code s; element
// 1111 + r: the head extra length of row r. Rows in the sorted order.
using AncStrataLengths = std::array<double, caseslots::kStrataEntries>;
// Anchors per slope-range group of one result, -1 for an unused group.
using GroupRowEntry = caseslots::RangeArray<int16_t>;

// The strata lengths of the results as the result lists keep them: of each result only the
// rows it laid out (each soil's length and the head extra of every such row), one after the
// other in one block of memory. Element i of result k reads as element i of that result's
// AncStrataLengths; an element of a row the result did not lay out reads 0.
class StrataLengthTable {
public:
    static constexpr int kBlocks = caseslots::kSoilCodes + 1; // the soils and the head extras

    // The strata lengths of one result, read in place (valid until the table changes).
    class View {
    public:
        double operator[](size_t i) const
        {
            const size_t row = i % caseslots::kRowSlots, block = i / caseslots::kRowSlots;
            return row < rows_ && block < static_cast<size_t>(kBlocks) ? values_[block * rows_ + row] : 0.0;
        }
        // The elements of AncStrataLengths.
        static constexpr size_t size() { return caseslots::kStrataEntries; }
        // The rows kept: every row beyond reads 0.
        int rows() const { return static_cast<int>(rows_); }
        AncStrataLengths dense() const;
        friend bool operator==(const View& a, const View& b);

    private:
        friend class StrataLengthTable;
        View(const double* values, size_t rows) : values_(values), rows_(rows) {}
        const double* values_;
        size_t rows_;
    };

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    View operator[](size_t k) const { return {values_.data() + entries_[k].At, entries_[k].Rows}; }
    void clear();
    // Room for `results` results of `rows` rows each.
    void reserve(size_t results, size_t rows);
    // The first `results` results; results added are empty (every element 0).
    void resize(size_t results);
    // Appends a result whose rows from `rows` on are all 0 (its rows 0 to rows − 1 are kept).
    void push_back(const AncStrataLengths& lengths, int rows);
    // Element i of result k becomes v.
    void set(size_t k, size_t i, double v);
    friend bool operator==(const StrataLengthTable& a, const StrataLengthTable& b);

private:
    struct Entry {
        size_t At = 0;   // the first value of the result in values_
        size_t Rows = 0; // rows kept
    };
    std::vector<Entry> entries_;
    std::vector<double> values_;
};

// The reaction-body summary of one result (HanPatternSpec).
struct HanPatternSpec {
    float VerticalSize = 0;
    float HorizontalSize = 0;
    float Thickness = 0;
    float BeamWidth = 0;
    QString Text;              // ProductName of group 0; the result window writes statuses 8 to 10 here
    int16_t PlacementFlag = 0; // -1 the reaction body was fitted, 0 not
    friend bool operator==(const HanPatternSpec&, const HanPatternSpec&) = default;
};

// One completed result with everything kept about it.
struct CaseResult {
    KekkaRecord Record;
    KekkaCostRecord Cost;
    AncRowFreeLengths RowFreeLengths{};
    AncStrataLengths StrataLengths{};
    // The rows of StrataLengths that can hold a value: every row from this one on is 0.
    int StrataRows = caseslots::kRowSlots;
    Pavek16::HanGroupSet HanGroups;
    HanPatternSpec PatternSpec;
    GroupRowEntry GroupRows{};
    // The result's item for the stability program (null: an empty item).
    std::shared_ptr<CDataTRELKekkaItem> Exchange;

    CaseResult() { GroupRows.fill(-1); }
};

class CaseResults {
public:
    std::vector<KekkaRecord> KekkaList;
    std::vector<KekkaCostRecord> KekkaCostList;
    std::vector<KekkaRecord> KekkaMasterList;
    std::vector<KekkaCostRecord> KekkaMasterCostList;
    int16_t KekkaCount = 0;
    int16_t KekkaMasterCount = 0;
    KekkaSortKeySet KekkaSortKeys;
    // The stability-exchange records of the last search, one per result (a new list at every
    // search start).
    ConstShared<CDataTRELKekkaList> TrelKekkaList;

    // Side tables per result (index = the result's index in KekkaList).
    std::vector<AncRowFreeLengths> CaseRowFreeLengths;
    StrataLengthTable CaseStrataLengths;
    std::vector<Pavek16::HanGroupSet> CaseHanGroups; // the 11 groups of each result
    std::vector<HanPatternSpec> PatternSpecs;         // results 0 to 500
    std::vector<GroupRowEntry> GroupRowTable;         // results 0 to 500 × groups 0 to 10

    CaseResults();

    // The empty results of a new design: every list and side table holds the one blank entry
    // 0, both counts are 0, the fixed tables hold their defaults. The sort keys and the
    // exchange list stay.
    void Clear();
    // The start of a search: every list, the master copy and the side tables empty (room kept
    // for `expected` results), both counts 0, the fixed tables at their defaults, a new empty
    // exchange list.
    void StartSearch(size_t expected);
    // Appends one result with its side tables and its exchange item; returns its index.
    // Results beyond the fixed tables (index over 500) keep no summary and no group row.
    int Append(const CaseResult& r);
    // The master copy taken at the end of a search (when it found any result).
    void TakeMasterCopy();
    // Result k with its side tables as stored (an empty CaseResult when k names no result); its
    // exchange item is a copy of the stored one.
    CaseResult At(int k) const;
    // The default sort keys of the result list: keys 1 to 3 = 18, 5, 6, ascending; entry 0
    // is not touched.
    void ResetSortKeys();

    CDataTRELKekkaList& exchangeList();
};
