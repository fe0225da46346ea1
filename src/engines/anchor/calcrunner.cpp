/*
 * Runs the design of one anchor case as a chain of short calls: a first call has the designer
 * produce tendon rows, each usable row is queued for pricing, and the outcome is then offered for
 * a choice. Calculate() moves the state on, step() takes the next request off the queue, and the
 * postCurrent… methods accept an answer only while a matching request is being served. An accepted
 * row is copied into the caller's work record and written to a small text file for the next
 * program stage. Row numbers are 1-based throughout, with 0 meaning none. The phase, the queue and
 * the aborted flag are shared by nearly all methods, so a method that can abort must be followed
 * by a check before the run goes on.
 */
#include "engines/anchor/calcrunner.h"

#include "engines/anchor/anccalc.h"
#include "records/checkset.h"

#include "platform/angles.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <QDir>
#include <QFile>

#include <charconv>
#include <cmath>
#include <exception>

namespace Ostrel16 {

namespace {


// Appended directly to appPath(), so the result is a path inside that folder only if appPath()
// ends with a separator.
const QString kInterchangeName = QStringLiteral("~AncMRes.tmp");
const QString kRunStopped = QStringLiteral("計算を中止しました。");
const QString kTooManySteps = QStringLiteral("計算の手順が規定の回数を超えました。");
const QString kNotDesigned = QStringLiteral("アンカーの設計ができませんでした。");
const QString kNoDesigner = QStringLiteral("アンカーの設計機能が準備されていません。");
const QString kWriteFailed = QStringLiteral("計算結果の受け渡しファイルを書き込めませんでした。");

// A single as the shortest decimal that reads back as the same single, never with an
// exponent; unset, infinite and not-a-number values are written as 0.
QByteArray singleText(float v)
{
    // The test against 0 also catches negative zero, which would otherwise be written as "-0".
    if (!std::isfinite(v) || vb::isUnset(v) || v == 0.0f)
        return QByteArrayLiteral("0");
    // Fixed notation of a single needs at most about 50 characters (a sign, "0.", up to some 44
    // zeros and the digits), so 64 are enough.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QByteArrayLiteral("0");
    // to_chars writes no terminating zero, so the length has to come from the end pointer.
    return QByteArray(buf, static_cast<int>(r.ptr - buf));
}

QByteArray intText(int16_t v) { return QByteArray::number(v); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Interchange file

AncMResValues interchangeValues(const AncDesignRecord& input, const RunDesignRow& row)
{
    AncMResValues v;
    v.rows = input.rows();
    v.spacing = input.horizontalSpacing();
    v.verticalGiven = input.verticalGiven() != 0;
    // The spacing is forced to 0 when it was not given, so a leftover value in the record cannot
    // reach the file; the flag tells this 0 from an entered one.
    v.vertical = v.verticalGiven ? static_cast<float>(input.verticalSpacing()) : 0.0f;
    const float alpha = input.inclination();
    // An unset or non-finite inclination counts as horizontal: the cosine is then 1, and the whole
    // force goes into tdHorizontal.
    v.alpha = (std::isfinite(alpha) && !vb::isUnset(alpha)) ? alpha : 0.0f;
    v.td = row.td;
    v.drillDiameter = row.drillDiameter;
    v.plateSide = row.plateSide;
    const double rad = angles::DegToRad(static_cast<double>(v.alpha));
    // Splits Td by the inclination, in double and narrowed at the end. Td = 100 kN at 30° gives
    // 86.6 kN horizontal and 50 kN vertical.
    v.tdHorizontal = static_cast<float>(static_cast<double>(v.td) * std::cos(rad));
    v.tdVertical = static_cast<float>(static_cast<double>(v.td) * std::sin(rad));
    v.tendon[0] = row.steelCode;
    v.tendon[1] = row.methodCode;
    v.tendon[2] = row.standardCode;
    v.tendon[3] = row.tendonNumber;
    return v;
}

QByteArray interchangeText(const AncMResValues& v)
{
    // The format is positional: ten fields on the first line, the four tendon codes on the second,
    // both ended by CR LF. The number conversions ignore the locale, so a decimal comma can never
    // be mistaken for a separator. A reader depends on this order and count.
    QByteArray out;
    out += intText(v.rows) + ',';
    out += singleText(v.spacing) + ',';
    out += (v.verticalGiven ? QByteArrayLiteral("True") : QByteArrayLiteral("False")) + ',';
    out += singleText(v.vertical) + ',';
    out += singleText(v.alpha) + ',';
    out += singleText(v.td) + ',';
    out += intText(v.drillDiameter) + ',';
    out += intText(v.plateSide) + ',';
    out += singleText(v.tdHorizontal) + ',';
    out += singleText(v.tdVertical) + "\r\n";
    out += intText(v.tendon[0]) + ',' + intText(v.tendon[1]) + ',' + intText(v.tendon[2]) + ','
        + intText(v.tendon[3]) + "\r\n";
    return out;
}

QString interchangeFilePath() { return appfolder::appPath() + kInterchangeName; }

bool writeInterchangeFile(const QString& path, const AncMResValues& v, QString* error)
{
    return savefile::save(path, interchangeText(v), error) == savefile::Failure::None;
}

// ---------------------------------------------------------------------------------------------
// The design through the engine's case design

int16_t AncCalcRunDesigner::design(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet* checks,
                                   QString& failure)
{
    // Cleared before the calculation, so that after a failed design row() and copyRecord() raise
    // an error instead of returning rows of the previous case.
    results_.clear();
    records_.clear();
    // Stands in when the caller passes no check set; whatever the calculation records in it is
    // dropped on return.
    CheckSet none;
    // Reset first, so that the code read below when there are no results comes from this
    // calculation.
    calc_->setErrorCode(0);
    calc_->CalculateCase(input, checkArg2, checkArg1, checks ? *checks : none);
    const int16_t n = calc_->ResultCount();
    if (n <= 0) {
        switch (calc_->ErrorCode()) {
        case KekkaStatus::TdOutOfRange:
            failure = QStringLiteral("設計アンカー力が制限値を超えています。");
            break;
        case KekkaStatus::NotComputable: {
            const QString reason = calc_->CaseReason();
            failure = QStringLiteral("設計アンカー力が計算できません。") + QLatin1Char('\r')
                + (reason.isEmpty() ? QStringLiteral("設計条件を確認してください。") : reason);
            break;
        }
        default:
            failure = QStringLiteral("テンドン規格が登録されていません。");
            break;
        }
        return 0;
    }
    // The two buffers are based differently: results_ holds row i at i - 1, while records_ has one
    // extra element and holds row i at i. With n = 3, row 3 is results_[2] and records_[3].
    results_.resize(static_cast<size_t>(n));
    calc_->GetResults(results_);
    records_.resize(static_cast<size_t>(n) + 1);
    calc_->GetAncRecords(records_);
    return n;
}

RunDesignRow AncCalcRunDesigner::row(int16_t index) const
{
    RunDesignRow r;
    // Tests against results_, whose size is the row count. An index outside 1..n raises a
    // subscript error, which SingleRun turns into an aborted run through safeCall().
    if (index < 1 || index > static_cast<int16_t>(results_.size()))
        vb::raise(vb::ErrSubscript, QStringLiteral("AncCalcRunDesigner.row"));
    const KekkaRecord& k = results_[static_cast<size_t>(index - 1)];
    const AncTendonResult& t = records_[static_cast<size_t>(index)];
    r.specName = k.productName();
    r.tendonName = k.tendonName();
    r.status = k.status();
    r.td = k.td();
    r.la = k.bondLength();
    r.tdAllowable = k.allowableForce();
    r.drillDiameter = t.drillDiameter();
    r.plateSide = t.plateSide();
    r.steelCode = t.steelCode();
    r.methodCode = t.methodCode();
    r.standardCode = t.standardCode();
    r.tendonNumber = k.tendonNumber();
    return r;
}

void AncCalcRunDesigner::copyRecord(int16_t index, rec::RecordImage& work) const
{
    // records_ has n + 1 elements, so "index >= size" still admits row n. With no design the
    // vector is empty and every index raises.
    if (index < 1 || index >= static_cast<int16_t>(records_.size()))
        vb::raise(vb::ErrSubscript, QStringLiteral("AncCalcRunDesigner.copyRecord"));
    work = records_[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// The run

namespace {

// A function-local static is built on first use, so a presenter can be registered even during the
// start-up of other static objects.
std::shared_ptr<IRunPresenter>& defaultPresenter()
{
    static std::shared_ptr<IRunPresenter> presenter;
    return presenter;
}

} // namespace

void setDefaultRunPresenter(std::shared_ptr<IRunPresenter> presenter) { defaultPresenter() = std::move(presenter); }
const std::shared_ptr<IRunPresenter>& defaultRunPresenter() { return defaultPresenter(); }

SingleRun::SingleRun() = default;
SingleRun::~SingleRun() = default;

void SingleRun::Reset()
{
    // Goes through setState(), which also clears the phase, the queue, the aborted flag and the
    // call count. The designer, the accessor, the interchange path and the call limit are not
    // touched here.
    setState(kStateIdle);
    runIndexA_ = 0;
    runIndexB_ = 0;
    dodomeReady_ = 0;
    maintenanceFlag_ = 0;
    retaining_ = false;
    stepResult_ = 0;
    lastStepIndex_ = 0;
    stepCounter_ = 0;
    chosen_ = 0;
    rows_.clear();
    priced_.clear();
    freeLengths_.clear();
    input_ = AncDesignRecord();
    preferred_.reset();
    priceBasis_.clear();
}

QString SingleRun::interchangePath() const
{
    return interchangePath_.isEmpty() ? interchangeFilePath() : interchangePath_;
}

// Writing the idle state from outside is what lifts an abort and restarts the call count. Other
// values change only the state and leave phase and queue alone. abortRun() and endRun() therefore
// assign state_ directly.
void SingleRun::setState(int16_t v)
{
    state_ = v;
    if (v == kStateIdle) {
        phase_ = Phase::Idle;
        jobs_.clear();
        hasCurrent_ = false;
        aborted_ = false;
        calls_ = 0;
    }
}

const RunDesignRow& SingleRun::row(int16_t index) const
{
    // A shared empty row answers a bad index, so the caller gets a valid reference. A reference to
    // a real row lasts only until the next startRun() refills rows_.
    static const RunDesignRow none;
    return validIndex(index) ? rows_[static_cast<size_t>(index - 1)] : none;
}

int32_t SingleRun::cost(int16_t index) const
{
    // A bad index gives a large negative amount, which cannot be taken for a price; days() answers
    // -1 in the same way.
    return validIndex(index) ? priced_[static_cast<size_t>(index - 1)].yen : -9999999;
}

float SingleRun::days(int16_t index) const
{
    return validIndex(index) ? priced_[static_cast<size_t>(index - 1)].days : -1.0f;
}

const std::vector<QStringList>& SingleRun::costList(int16_t index) const
{
    static const std::vector<QStringList> none;
    return validIndex(index) ? priced_[static_cast<size_t>(index - 1)].list : none;
}

void SingleRun::postCost(int16_t index, int32_t yen, float days)
{
    if (!validIndex(index))
        return;
    priced_[static_cast<size_t>(index - 1)].yen = yen;
    priced_[static_cast<size_t>(index - 1)].days = days;
    // A price of 0 or more removes an earlier reason for having no price. A negative amount keeps
    // it, so reason and failed price may be posted in either order.
    if (yen >= 0)
        priced_[static_cast<size_t>(index - 1)].reason.clear();
}

QString SingleRun::costReason(int16_t index) const
{
    return validIndex(index) ? priced_[static_cast<size_t>(index - 1)].reason : QString();
}

void SingleRun::setCostReason(int16_t index, const QString& reason)
{
    if (validIndex(index))
        priced_[static_cast<size_t>(index - 1)].reason = reason;
}

bool SingleRun::postCurrentCostReason(const QString& reason)
{
    const int16_t index = servedRequest(false);
    if (index == 0)
        return false;
    setCostReason(index, reason);
    return true;
}

void SingleRun::postCostList(int16_t index, std::vector<QStringList> rows)
{
    if (validIndex(index))
        priced_[static_cast<size_t>(index - 1)].list = std::move(rows);
}

// Gives the row being served, or 0 when the run is idle, no request is open or the open one is of
// the other kind. A late price, or a cost list sent in answer to a price request, is thus refused
// rather than stored on the wrong row.
int16_t SingleRun::servedRequest(bool list) const
{
    if (phase_ == Phase::Idle || !hasCurrent_ || current_.list != list || !validIndex(current_.index))
        return 0;
    return current_.index;
}

bool SingleRun::postCurrentCost(int32_t yen, float days)
{
    const int16_t index = servedRequest(false);
    if (index == 0)
        return false;
    postCost(index, yen, days);
    return true;
}

bool SingleRun::postCurrentCostList(std::vector<QStringList> rows)
{
    const int16_t index = servedRequest(true);
    if (index == 0)
        return false;
    postCostList(index, std::move(rows));
    return true;
}

// Guards against a caller that loops without end. With a limit of 3, calls 1 to 3 pass and the
// fourth aborts. After an abort it returns false at once, so the message is not shown again.
// endRun() does not reset the count.
bool SingleRun::countCall()
{
    if (aborted_)
        return false;
    if (++calls_ > maxCalls_) {
        abortRun(kTooManySteps);
        return false;
    }
    return true;
}

// Runs a call into a collaborator and turns its exception into an aborted run. On false the
// message has been shown and the phase is idle, so the caller only has to return.
bool SingleRun::safeCall(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const vb::VbError& e) {
        abortRun(e.description());
    } catch (const std::exception& e) {
        abortRun(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void SingleRun::abortRun(const QString& reason)
{
    jobs_.clear();
    hasCurrent_ = false;
    phase_ = Phase::Idle;
    // Assigned directly because setState() with the idle value would clear aborted_ again and let
    // the next call start a new run.
    state_ = kStateIdle;
    aborted_ = true;
    // The file goes before the message is shown, so no result of the stopped run is left behind
    // while the message is up.
    removeInterchange();
    msg::MsgBox(reason.isEmpty() ? kRunStopped : reason + QLatin1Char('\r') + kRunStopped,
                msg::vbOKOnly + msg::vbExclamation);
}

// Ordinary end of a run: unlike abortRun() it keeps the interchange file and leaves aborted_
// alone, so the next Calculate() may start afresh. The rows and prices stay readable.
void SingleRun::endRun()
{
    jobs_.clear();
    hasCurrent_ = false;
    phase_ = Phase::Idle;
    state_ = kStateIdle;
}

void SingleRun::removeInterchange()
{
    QFile::remove(interchangePath());
    wroteFile_ = false;
}

int16_t SingleRun::firstUsable() const
{
    for (int16_t i = 1; i <= count(); ++i)
        if (rows_[static_cast<size_t>(i - 1)].usable())
            return i;
    return 0;
}

// A preferred tendon must match in all four codes and be usable; otherwise the first usable row is
// offered. 0 means that no row can be used.
int16_t SingleRun::offeredFirst(const std::optional<std::array<int16_t, 4>>& preferred) const
{
    if (preferred)
        for (int16_t i = 1; i <= count(); ++i) {
            const RunDesignRow& r = rows_[static_cast<size_t>(i - 1)];
            if (r.usable() && r.steelCode == (*preferred)[0] && r.methodCode == (*preferred)[1]
                && r.standardCode == (*preferred)[2] && r.tendonNumber == (*preferred)[3])
                return i;
        }
    return firstUsable();
}

// Sets the values to zero but keeps the length, which startRun() fixed from the number of anchor
// rows.
void SingleRun::clearFreeLength() { std::fill(freeLengths_.begin(), freeLengths_.end(), 0.0f); }

bool SingleRun::startRun(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet* checks,
                         rec::RecordImage& work)
{
    // The preference given for this run is this run's alone.
    const std::optional<std::array<int16_t, 4>> preferred = preferred_;
    preferred_.reset();
    jobs_.clear();
    rows_.clear();
    priced_.clear();
    hasCurrent_ = false;
    chosen_ = 0;
    stepResult_ = 0;
    lastStepIndex_ = 0;
    stepCounter_ = 0;
    retaining_ = input.designKind() == AncDesignRecord::kEarthRetainingAnchors;
    // The phase leaves idle before the designer is called, so any later failure must go through
    // abortRun() or endRun() to bring it back.
    phase_ = Phase::Pricing;
    // Removes the file of an earlier run first, so a design that fails cannot leave old results to
    // be read as new.
    removeInterchange();

    const int16_t m = input.rows();
    // One entry per anchor row, at most 100 and none for a count of 0 or less: 120 rows give 100
    // entries.
    freeLengths_.assign(static_cast<size_t>(m > 0 ? std::min<int16_t>(m, 100) : 0), 0.0f);
    if (accessor_ && !safeCall([this] { accessor_->ClearFreeLength(); }))
        return false;

    if (!designer_) {
        abortRun(kNoDesigner);
        return false;
    }
    QString failure;
    int16_t n = 0;
    if (!safeCall([&] { n = designer_->design(input, checkArg2, checkArg1, checks, failure); }))
        return false;
    // Copied after the design because design() takes the record by non-const reference and may
    // change it. writeChosen() later works from this copy.
    input_ = input;
    // No design is an ordinary outcome, not an abort: the run ends, but a corrected input can be
    // calculated without resetting the state.
    if (n <= 0) {
        endRun();
        msg::MsgBox(failure.isEmpty() ? kNotDesigned : failure, msg::vbOKOnly + msg::vbExclamation);
        return false;
    }
    bool described = safeCall([&] {
        rows_.reserve(static_cast<size_t>(n));
        for (int16_t i = 1; i <= n; ++i)
            rows_.push_back(designer_->row(i));
    });
    if (!described)
        return false;
    priced_.assign(rows_.size(), Priced{});
    // Only usable rows are priced, under their own row numbers. If the second of three rows is
    // unusable, the queue holds 1 and 3.
    for (int16_t i = 1; i <= n; ++i)
        if (rows_[static_cast<size_t>(i - 1)].usable())
            jobs_.push_back({false, i});
    // A row is chosen before any price is known, so work already holds a design and present() has
    // something to accept when there is no presenter.
    const int16_t first = offeredFirst(preferred);
    if (first != 0 && !choose(first, work))
        return false;
    return true;
}

// False has two meanings: the row cannot be chosen and the run goes on, or the copy failed and the
// run was aborted. Callers tell them apart by whether phase_ is idle.
bool SingleRun::choose(int16_t index, rec::RecordImage& work)
{
    if (!validIndex(index) || !rows_[static_cast<size_t>(index - 1)].usable())
        return false;
    if (!safeCall([&] { designer_->copyRecord(index, work); }))
        return false;
    // Set only after the copy succeeded, so chosen_ keeps naming the row that was last copied into
    // work.
    chosen_ = index;
    if (retaining_)
        dodomeReady_ = 1;
    return true;
}

bool SingleRun::writeChosen()
{
    QString error;
    const AncMResValues v = interchangeValues(input_, row(chosen_));
    // A failed write is reported with its cause but does not abort the run; wroteFile_ records the
    // outcome.
    if (!writeInterchangeFile(interchangePath(), v, &error)) {
        wroteFile_ = false;
        msg::MsgBox(kWriteFailed + QLatin1Char('\r') + error, msg::vbOKOnly + msg::vbExclamation);
        return false;
    }
    wroteFile_ = true;
    return true;
}

void SingleRun::Calculate(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet* checks,
                          rec::RecordImage& work)
{
    if (phase_ == Phase::Idle) {
        // An ended run stays ended until the program writes State 2.
        if (!countCall())
            return;
        if (!startRun(input, checkArg2, checkArg1, checks, work))
            return;
        // With nothing to price the results are offered in this same call; otherwise the caller is
        // sent to step() for the first request.
        if (jobs_.empty())
            present(work);
        else
            state_ = kStatePrice;
        return;
    }
    if (!countCall())
        return;
    // In these two states the call means that a request has been answered. In any other state of a
    // live run the results are offered again.
    if (state_ == kStatePrice || state_ == kStateCostList)
        afterRequest(work);
    else
        present(work);
}

void SingleRun::afterRequest(rec::RecordImage& work)
{
    if (hasCurrent_) {
        // Closed before the list is shown, so a postCurrent… call made from inside showCostList()
        // finds no open request and is refused.
        hasCurrent_ = false;
        if (IRunPresenter* shown = current_.list ? presenter() : nullptr) {
            const int16_t index = current_.index;
            if (!safeCall([&] { shown->showCostList(*this, index); }))
                return;
        }
    }
    if (!jobs_.empty()) {
        // Only looks at the front request to announce its kind; step() is what removes it from the
        // queue.
        state_ = jobs_.front().list ? kStateCostList : kStatePrice;
        return;
    }
    present(work);
}

void SingleRun::present(rec::RecordImage& work)
{
    phase_ = Phase::Presenting;
    // An earth-retaining run asks no presenter: it stops here, and the choice comes in later
    // through settingsChoice().
    if (retaining_) {
        state_ = kStateSettings; // the settings screen shows the results
        return;
    }
    RunChoice choice;
    if (IRunPresenter* shown = presenter()) {
        if (!safeCall([&] { choice = shown->choose(*this); }))
            return;
    } else {
        // Without a presenter the row chosen by startRun() is accepted, or the run is cancelled if
        // no row was usable.
        choice.kind = chosen_ != 0 ? RunChoice::Accept : RunChoice::Cancel;
        choice.index = chosen_;
    }
    apply(choice, work);
}

void SingleRun::apply(const RunChoice& choice, rec::RecordImage& work)
{
    switch (choice.kind) {
    case RunChoice::Accept:
        // If the given row cannot be chosen, the earlier choice is taken instead, but only while
        // the run is alive; after an aborted copy the phase is idle and nothing is written.
        if (choose(choice.index, work) || (phase_ != Phase::Idle && choose(chosen_, work)))
            writeChosen();
        if (phase_ != Phase::Idle)
            endRun();
        return;
    case RunChoice::QuantityHandOver:
        // Unlike Accept there is no fallback to the earlier choice: an unusable row ends the run
        // and removes the file.
        if (!choose(choice.index, work)) {
            if (phase_ != Phase::Idle) {
                removeInterchange();
                endRun();
            }
            return;
        }
        // The earth-retaining run goes on to the wale design after the hand-over, which reads
        // the interchange file; the slope-anchor window closes without reading it.
        if (retaining_)
            writeChosen();
        phase_ = Phase::HandOver;
        state_ = kStateHandOver;
        return;
    case RunChoice::CostList:
        if (validIndex(choice.index) && rows_[static_cast<size_t>(choice.index - 1)].usable()) {
            // The list is served like a price: step() makes it current, and the following
            // Calculate() shows it and then offers the results again.
            jobs_.push_back({true, choice.index});
            phase_ = Phase::Listing;
            state_ = kStateCostList;
            return;
        }
        [[fallthrough]];
    case RunChoice::Recalculate:
    case RunChoice::Cancel:
    default:
        // A recalculation ends the run just as a cancel does. As aborted_ stays false, the next
        // Calculate() starts a new design.
        removeInterchange();
        endRun();
        return;
    }
}

void SingleRun::step()
{
    stepResult_ = 0;
    if (phase_ == Phase::Idle)
        return;
    if (!countCall())
        return;
    if (jobs_.empty())
        return;
    current_ = jobs_.front();
    jobs_.pop_front();
    hasCurrent_ = true;
    // A is the row being served, B the running number of the step within this run.
    runIndexA_ = current_.index;
    runIndexB_ = ++stepCounter_;
    // stepResult_ is 1 only when the row differs from that of the previous step. Prices for rows 1
    // and 3 followed by a cost list for row 3 give 1, 1, 0. lastStepIndex_ starts at 0, so the
    // first step counts as a change.
    if (current_.index != lastStepIndex_) {
        lastStepIndex_ = current_.index;
        stepResult_ = 1;
        if (accessor_ && !safeCall([this] { accessor_->ClearSakkouTyo(); }))
            return;
    }
    // Earth-retaining runs get their next state here: with rows 1 and 3 queued, the step for 1
    // leaves the price state and the step for 3 switches to the settings screen.
    if (retaining_ && !current_.list)
        state_ = (!jobs_.empty() && !jobs_.front().list) ? kStatePrice : kStateSettings;
}

void SingleRun::beginSettings()
{
    // Does nothing while a run is alive, so reopening the screen keeps its results. After an abort
    // the file has already been removed.
    if (phase_ == Phase::Idle) {
        dodomeReady_ = 0;
        if (!aborted_)
            removeInterchange();
    }
}

// Starts a new run whatever the phase, dropping the rows and requests of the current one. True
// means that there are prices to fetch; false covers failure as well as designs that cannot be
// priced.
bool SingleRun::settingsCalculate(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1,
                                  CheckSet* checks, rec::RecordImage& work)
{
    if (!countCall())
        return false;
    if (!startRun(input, checkArg2, checkArg1, checks, work))
        return false;
    if (jobs_.empty()) {
        // Nothing can be priced: the screen stays open on the designs.
        phase_ = Phase::Presenting;
        // The state is idle but the phase is not, which is why settingsChoice() still accepts a
        // choice from the open screen.
        state_ = kStateIdle;
        return false;
    }
    state_ = kStatePrice;
    return true;
}

void SingleRun::settingsChoice(const RunChoice& choice, rec::RecordImage& work)
{
    // Nothing is left to choose from. After an abort the state is not touched.
    if (phase_ == Phase::Idle || aborted_) {
        if (!aborted_)
            state_ = kStateIdle;
        return;
    }
    if (!countCall())
        return;
    // A choice made too early is not stored; it only sends the run back to pricing and has to be
    // made again. Cancel is the exception and takes effect at once.
    if (phase_ == Phase::Pricing && !jobs_.empty() && choice.kind != RunChoice::Cancel) {
        // The designs are not all priced yet: the run goes on with them.
        state_ = kStatePrice;
        return;
    }
    apply(choice, work);
}

} // namespace Ostrel16
