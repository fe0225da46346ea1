/*
 * Opens the screens that edit the cost data files, convert an older file and explain the RSI
 * options. The table screens differ in title, item prefixes, decimals and value header; they pass
 * these through showPrices or showOutputs, which take the file name from the engine's settings, to
 * showItems, which runs the screen. The conversion window works on the file names entered in it
 * and does not use the engine.
 */
#include "engines/cost/ui/costscreens.h"

#include "engines/cost/costdata.h"
#include "engines/cost/gaisanengine.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/widgets/screenkit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Ostrel16::costui {

namespace {

// A file name that gives no path is reported and answers 0, the same as a screen closed without
// saving. When there is a parent the rectangle is replaced by an empty one, so the two never
// compete for the position.
int showItems(const QString& fileName, const QString& title, const ItemGroup& group, int decimals,
              const QString& valueHeader, const WindowRect& rect, QWidget* parent)
{
    const QString path = costFilePath(fileName);
    if (path.isEmpty()) {
        msg::MsgBox(QStringLiteral("ファイル名が正しくありません。") + QLatin1Char('\r') + fileName,
                    msg::vbOKOnly + msg::vbExclamation);
        return 0;
    }
    CostItemsSource source(path, title, group, decimals, valueHeader);
    return tablekit::show(source, parent ? WindowRect{} : rect, parent).savedAnswer();
}

// Prices are edited in whole yen, hence 0 decimals. The file name is read from the settings at
// each call, so a changed setting takes effect the next time a screen is opened.
int showPrices(GaisanEngine& engine, const QString& title, const ItemGroup& group, const WindowRect& rect,
               QWidget* parent)
{
    return showItems(engine.Settings().unitPriceFile(), title, group, 0, QStringLiteral("単価(円)"), rect, parent);
}

// Outputs are edited to three decimals. The group is given by its prefixes alone, with nothing
// left out.
int showOutputs(GaisanEngine& engine, const QString& title, const QStringList& prefixes, const WindowRect& rect,
                QWidget* parent)
{
    return showItems(engine.Settings().productivityFile(), title, ItemGroup{prefixes, {}}, 3,
                     QStringLiteral("値"), rect, parent);
}

} // namespace

int TankaDialog(GaisanEngine& engine, int16_t index, const WindowRect& rect, QWidget* parent)
{
    // In an item group the first list holds the prefixes taken in and the second those left out.
    // Index 1 thus shows the "A." items without "A.TENDON.", which MaterialInfoDialog edits, and
    // index 3 shows what is neither "A." nor "H.". Another index opens no screen and answers 0.
    switch (index) {
    case 1:
        return showPrices(engine, QStringLiteral("単価 - アンカー"), {{QStringLiteral("A.")}, {QStringLiteral("A.TENDON.")}},
                          rect, parent);
    case 2:
        return showPrices(engine, QStringLiteral("単価 - 反力体"), {{QStringLiteral("H.")}, {}}, rect, parent);
    case 3:
        return showPrices(engine, QStringLiteral("単価 - その他"), {{}, {QStringLiteral("A."), QStringLiteral("H.")}}, rect, parent);
    default:
        return 0;
    }
}

int MaterialInfoDialog(GaisanEngine& engine, const WindowRect& rect, QWidget* parent)
{
    // Works on the same unit-price file as TankaDialog, on the items its anchor screen leaves out.
    return showPrices(engine, QStringLiteral("材料情報"), {{QStringLiteral("A.TENDON.")}, {}}, rect, parent);
}

int BugakariMlitDialog(GaisanEngine& engine, const WindowRect& rect, QWidget* parent)
{
    // The prefix "A." is looked up in the productivity file here, while TankaDialog uses the same
    // prefix on the unit-price file.
    return showOutputs(engine, QStringLiteral("歩掛 - 国土交通省基準"), {QStringLiteral("A.")}, rect, parent);
}

int BugakariRsiDialog(GaisanEngine& engine, const WindowRect& rect, QWidget* parent)
{
    return showOutputs(engine, QStringLiteral("歩掛 - RSIグラウンドアンカー工"), {QStringLiteral("R.")}, rect, parent);
}

int BugakariSslDialog(GaisanEngine& engine, const WindowRect& rect, QWidget* parent)
{
    return showOutputs(engine, QStringLiteral("歩掛 - SSL、QSAアンカー工"), {QStringLiteral("S.")}, rect, parent);
}

int BugakariNmDialog(GaisanEngine& engine, const WindowRect& rect, QWidget* parent)
{
    return showOutputs(engine, QStringLiteral("歩掛 - NMグラウンドアンカー工"), {QStringLiteral("N.")}, rect, parent);
}

int BugakariHanDialog(GaisanEngine& engine, const WindowRect& rect, QWidget* parent)
{
    return showOutputs(engine, QStringLiteral("歩掛 - 反力体工"), {QStringLiteral("H.")}, rect, parent);
}

int BugakariMaintDialog(GaisanEngine& engine, const WindowRect& rect, QWidget* parent)
{
    return showOutputs(engine, QStringLiteral("歩掛 - 日本アンカー協会 維持管理編"), {QStringLiteral("M.")}, rect, parent);
}

// ---------------------------------------------------------------------------------------------

RsiOptionWindow::RsiOptionWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("RSIグラウンドアンカー工の設定"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("【注入孔タイプ】\n"
                       "Ａタイプ（100cm）：注入孔を 100cm 間隔に設けます。\n"
                       "Ｂタイプ（50cm）：注入孔を 50cm 間隔に設けます。注入孔の数が多いため、"
                       "アンカー体全長にわたり均一に再注入できます。\n\n"
                       "【注入回数】\n"
                       "アンカー体への再注入を行う回数（1～9回）です。回数に応じて注入工の日数と費用が計上されます。"),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("閉じる"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(460, 240);
}

int RsiOptionDialog(QWidget* parent)
{
    // The result of exec() is not used: the window has nothing to confirm, so the answer is -1
    // however it is closed.
    RsiOptionWindow window(parent);
    tablekit::placeOver(&window, {});
    window.exec();
    return -1;
}

// ---------------------------------------------------------------------------------------------

ConvertFileWindow::ConvertFileWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("歩掛・単価ファイルの変換"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("旧版の歩掛ファイルまたは単価ファイルの値を、%1年度版のファイルに移して保存します。").arg(kCostEdition),
        this));
    auto* grid = new QGridLayout;
    // The window is the Qt parent of these boxes and deletes them; the member pointers own
    // nothing.
    source_ = new QLineEdit(this);
    target_ = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("参照..."), this);
    grid->addWidget(new QLabel(QStringLiteral("変換元ファイル"), this), 0, 0);
    grid->addWidget(source_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("変換後のファイル名"), this), 1, 0);
    grid->addWidget(target_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("（AncEsty フォルダに保存）"), this), 1, 2);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    convert_ = new QPushButton(QStringLiteral("変換"), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    row->addWidget(convert_);
    row->addWidget(close);
    layout->addLayout(row);
    connect(browse, &QPushButton::clicked, this, &ConvertFileWindow::browse);
    // The window closes only after a successful conversion. After a refusal or an error it stays
    // open with the entries kept, so that they can be corrected.
    connect(convert_, &QPushButton::clicked, this, [this] {
        if (convert())
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a file-name box opens no file dialog and converts nothing.
    tablekit::keepEnterForDefault(this);
    resize(620, 150);
}

void ConvertFileWindow::browse()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("変換元ファイル"), costFolder(),
                                                      QStringLiteral("歩掛・単価ファイル (*.b* *.t*);;すべてのファイル (*)"));
    if (path.isEmpty())
        return;
    source_->setText(path);
    // A target name already entered is kept; only an empty box gets a suggestion. The file is
    // loaded just to learn its kind, and a load error is passed over because convert() loads the
    // file again and reports it.
    if (target_->text().trimmed().isEmpty()) {
        CostFileText file;
        QString error;
        if (file.load(path, error))
            target_->setText(file.kind() == kKindProductivity ? kDefaultProductivityFile : kDefaultUnitPriceFile);
    }
}

// Checks the entries, loads the source, asks about overwriting and then converts. Each return
// before the call of convertCostFile leaves the target as it was.
bool ConvertFileWindow::convert()
{
    const QString source = source_->text().trimmed();
    if (source.isEmpty()) {
        tablekit::showInputError(msg::NotEntered(QStringLiteral("変換元ファイル")));
        return false;
    }
    const QString target = costFilePath(target_->text().trimmed());
    if (target.isEmpty()) {
        tablekit::showInputError(QStringLiteral("変換後のファイル名が正しくありません。"));
        return false;
    }
    // Loaded here for its kind, which selects the template, and to report an unreadable source
    // before the overwrite question. The conversion itself is given the path, not this object.
    CostFileText old;
    QString error;
    if (!old.load(source, error)) {
        msg::MsgBox(error, msg::vbOKOnly + msg::vbExclamation);
        return false;
    }
    // The current edition's layout: the shipped default file of the kind.
    const QString name = old.kind() == kKindProductivity ? kDefaultProductivityFile : kDefaultUnitPriceFile;
    // The template comes from the "Default/" subfolder, so a target with the same name directly in
    // the cost folder is a different file.
    const QString templatePath = costFolder() + QStringLiteral("Default/") + name;
    // The second button, No, is the default, so pressing Enter at once does not overwrite the
    // existing file.
    if (QFileInfo::exists(target) &&
        msg::MsgBox(QStringLiteral("%1 を上書きしますか？").arg(QFileInfo(target).fileName()),
                    msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2) != msg::vbYes)
        return false;
    ConversionReport report;
    if (!convertCostFile(source, templatePath, target, report, error)) {
        msg::MsgBox(error, msg::vbOKOnly + msg::vbExclamation);
        return false;
    }
    // Set only after a successful conversion; ConvertFileDialog takes its answer from this flag
    // and not from the result of exec().
    converted_ = true;
    // Each arg() fills the lowest marker still open, so the calls must stay in the order of %1, %2
    // and %3: values taken, edition, values kept.
    msg::MsgBox(QStringLiteral("変換しました。") + QLatin1Char('\r')
                    + QStringLiteral("旧版の値を使った項目：%1　%2年度版の値のままの項目：%3").arg(report.taken).arg(kCostEdition).arg(report.kept),
                msg::vbOKOnly + msg::vbInformation);
    return true;
}

int ConvertFileDialog(const WindowRect& rect, QWidget* parent)
{
    ConvertFileWindow window(parent);
    tablekit::placeOver(&window, parent ? WindowRect{} : rect);
    window.exec();
    return window.converted() ? -1 : 0;
}

} // namespace Ostrel16::costui
