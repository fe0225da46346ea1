#include "engines/reaction/ui/resultdialog.h"

#include "platform/screenhost.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/screenkit.h"

#include <QColor>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Pavek16::ui {

namespace {
QLabel* valueLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
} // namespace

ResultDialog::ResultDialog(const ResultView& view, std::function<void()> report, QWidget* parent)
    : QDialog(parent), report_(std::move(report))
{
    setWindowTitle(view.title);
    setObjectName(view.settingsStep ? QStringLiteral("frmHanResult") : QStringLiteral("frmWaleResult"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("設計対象"), valueLabel(view.heading, this));
    auto* summary = valueLabel(view.summary, this);
    summary->setObjectName(QStringLiteral("lblSummary"));
    summary->setWordWrap(true);
    form->addRow(QStringLiteral("形式"), summary);
    for (const auto& [label, value] : view.values) {
        auto* v = valueLabel(value, this);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addRow(label, v);
    }
    auto* overall = valueLabel(view.overall, this);
    overall->setObjectName(QStringLiteral("lblOverall"));
    QFont bold = overall->font();
    bold.setBold(true);
    overall->setFont(bold);
    if (view.reportable && !view.passed) // a failed check; a calculation that could not run is no NG
        overall->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    form->addRow(QStringLiteral("総合判定"), overall);

    checks = new QTableWidget(static_cast<int>(view.checks.size()), kCheckColumns, this);
    checks->setObjectName(QStringLiteral("grdChecks"));
    checks->setHorizontalHeaderLabels({QStringLiteral("照査項目"), QStringLiteral("作用値"), QStringLiteral("限界値"),
                                       QStringLiteral("単位"), QStringLiteral("判定")});
    checks->verticalHeader()->hide();
    checks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    checks->setSelectionMode(QAbstractItemView::NoSelection);
    for (int r = 0; r < static_cast<int>(view.checks.size()); ++r) {
        const ResultCheckRow& row = view.checks[static_cast<size_t>(r)];
        const QString cells[kCheckColumns] = {row.item, row.demand, row.limit, row.unit, row.judgement};
        for (int c = 0; c < kCheckColumns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
            if (c == 0 || c == kUnitColumn)
                align = Qt::AlignLeft | Qt::AlignVCenter;
            else if (c == kJudgementColumn)
                align = Qt::AlignCenter;
            item->setTextAlignment(align);
            if (c == kJudgementColumn && row.failed)
                item->setForeground(QColor(255, 0, 0));
            checks->setItem(r, c, item);
        }
    }
    checks->resizeColumnsToContents();
    checks->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const int rows = std::min(static_cast<int>(view.checks.size()), 12);
    checks->setMinimumSize(460, checks->horizontalHeader()->sizeHint().height() +
                                    std::max(rows, 2) * checks->verticalHeader()->defaultSectionSize() + 4);

    cmdReport = new QPushButton(QStringLiteral("計算書"), this);
    cmdReport->setObjectName(QStringLiteral("cmdReport"));
    cmdReport->setToolTip(QStringLiteral("反力体設計計算書をプレビューで表示します（印刷・Word出力はプレビューから）。"));
    // A calculation that could not run designed nothing to report.
    cmdReport->setEnabled(view.reportable);
    connect(cmdReport, &QPushButton::clicked, this, [this] {
        if (report_)
            report_();
        else
            RefuseReport();
    });
    if (view.settingsStep) {
        cmdSettings = new QPushButton(QStringLiteral("反力体設定へ"), this);
        cmdSettings->setObjectName(QStringLiteral("cmdSettings"));
        connect(cmdSettings, &QPushButton::clicked, this, [this] {
            answer_ = kNextStepSettings;
            accept();
        });
    }
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        answer_ = 0;
        reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdReport);
    buttons->addStretch();
    if (cmdSettings)
        buttons->addWidget(cmdSettings);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(checks, 1);
    layout->addLayout(buttons);
    screenfit::fitWindow(this);
}

int16_t ResultDialog::run(const ResultView& view, std::function<void()> report, QWidget* parent)
{
    ResultDialog dlg(view, std::move(report), parent);
    tablekit::placeOver(&dlg, {});
    dlg.exec();
    return dlg.answer();
}

} // namespace Pavek16::ui
