// The menu bar of the main window, left to right: ファイル, アンカー情報, 反力体情報,
// 概算工事費, the hidden ﾃﾞｰﾀ変換 and ヘルプ, with their captions and the commands behind them.
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace shellui {

namespace {

// An entry that runs `run` when chosen.
template <class F> QAction* entry(QMenu* menu, const QString& caption, F run, bool visible = true)
{
    // The menu owns the action and is also the context of the connection, so both end with the
    // menu. `run` is copied into the connection and may be called long after the building method
    // has returned; it must therefore hold its values by copy and not refer to locals.
    QAction* a = menu->addAction(caption);
    QObject::connect(a, &QAction::triggered, menu, run);
    a->setVisible(visible);
    return a;
}

} // namespace

// Builds the menus in the order in which they stand on the bar, since each is appended at the end.
// The entries read `logic_` when they are chosen, not while they are built.
void frmMainMenu::buildMenus()
{
    menuBar()->setFont(font());
    buildFileMenu();
    buildAnchorMenu();
    buildReactionMenu();
    buildCostMenu();
    mnuDataConv = menuBar()->addMenu(QStringLiteral("ﾃﾞｰﾀ変換(&C)"));
    // Hidden in its own right, so it would stay hidden even if the menu around it were shown.
    entry(mnuDataConv, QStringLiteral("ﾃﾝﾄﾞﾝ規格・削孔径の読み込み(&R)"), [this] { logic_->mnuDataRefer_Click(); }, false);
    entry(mnuDataConv, QStringLiteral("歩掛・単価ファイルの変換(&E)"), [this] { logic_->mnuConvertFile_Click(); });
    // A menu is hidden through its menu action, which is its title on the bar. The conversion
    // entry above keeps its own visible state, so showing this action alone would offer it.
    mnuDataConv->menuAction()->setVisible(false);
    buildHelpMenu();
}

void frmMainMenu::buildFileMenu()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    // Stores the entry at the number of its command, not at its place in the menu, so the
    // separators between do not shift the index. The array must have room for the highest command
    // number used below.
    auto file = [this](commands::FileCommand command, const QString& caption) {
        mnuFileX[static_cast<size_t>(commands::Number(command))] =
            entry(mnuFile, caption, [this, command] { logic_->mnuFileX_Click(command); });
    };
    file(commands::FileCommand::New, QStringLiteral("新規作成(&N)"));
    file(commands::FileCommand::Open, QStringLiteral("開く(&O)"));
    mnuFile->addSeparator();
    file(commands::FileCommand::Save, QStringLiteral("上書き保存(&S)"));
    file(commands::FileCommand::SaveAs, QStringLiteral("名前を付けて保存(&A)"));
    mnuFile->addSeparator();
    mnuFileAutosave = entry(mnuFile, QStringLiteral("自動保存（&M）"), [this] { logic_->mnuFileAutosave_Click(); });
    mnuFile->addSeparator();
    mnuPrint = entry(mnuFile, QStringLiteral("印刷設定"), [this] { logic_->mnuPrint_Click(); });
    // Slot 0 holds the separator above the recent files and slots 1 to 10 the files, so the array
    // needs eleven places and an index is equal to the number passed to the click handler. The
    // separator starts hidden like the entries, or an empty list would leave a stray line.
    mnuRecentFile[0] = mnuFile->addSeparator();
    mnuRecentFile[0]->setVisible(false);
    // The captions are placeholders on hidden entries. The number replaces both marks, so i = 3
    // gives "RecentFile3(&3)" and a click calls mnuRecentFile_Click(3).
    for (int i = 1; i <= 10; ++i)
        mnuRecentFile[static_cast<size_t>(i)] =
            entry(mnuFile, QStringLiteral("RecentFile%1(&%1)").arg(i),
                  [this, i] { logic_->mnuRecentFile_Click(static_cast<int16_t>(i)); }, false);
    mnuFile->addSeparator();
    mnuReacentFileDelete =
        entry(mnuFile, QStringLiteral("履歴ファイルリストの削除(&R)"), [this] { logic_->mnuReacentFileDelete_Click(); });
    mnuFile->addSeparator();
    // Goes through the window's close(), so the window receives a close event as it does from its
    // title bar, instead of the program being ended directly.
    mnuClose = entry(mnuFile, QStringLiteral("終了(&X)"), [this] { close(); });
}

void frmMainMenu::buildAnchorMenu()
{
    mnuASet = menuBar()->addMenu(QStringLiteral("アンカー情報(&A)"));
    // The six tendon materials of the standard and drilling-diameter screens; three hidden.
    const QString materials[6] = {QStringLiteral("PC鋼線より線(&P)"),  QStringLiteral("複合PC鋼線より線束(&M)"),
                                  QStringLiteral("PC鋼棒(&D)"),        QStringLiteral("炭素繊維より線(&C)"),
                                  QStringLiteral("有機複合材(&O)"),    QStringLiteral("ﾕｰｻﾞｰ登録(&U)")};
    // Runs parallel to the captions above and the materials below: index 3 is the carbon fibre
    // strand, shown, with TendonMaterial::CarbonFibre. A change of order must be made in all three
    // arrays.
    const bool shown[6] = {true, true, false, true, false, false};
    using commands::TendonMaterial;
    const TendonMaterial tendons[6] = {TendonMaterial::Strand,      TendonMaterial::CompositeStrand,
                                       TendonMaterial::Bar,         TendonMaterial::CarbonFibre,
                                       TendonMaterial::OrganicComposite, TendonMaterial::UserDefined};
    QMenu* kikaku = mnuASet->addMenu(QStringLiteral("テンドン規格(&T)"));
    QMenu* saku = mnuASet->addMenu(QStringLiteral("削孔径の登録(&S)"));
    // One pass fills both submenus, so they offer the same materials in the same order with the
    // same ones hidden.
    for (int i = 0; i < 6; ++i) {
        // Copied for the callbacks, because the array and the loop variable are gone when an entry
        // is chosen. For i = 1 both entries carry CompositeStrand, one to the standard and one to
        // the drilling diameter.
        const TendonMaterial material = tendons[i];
        entry(kikaku, materials[i], [this, material] { logic_->mnuAKikakuX_Click(material); }, shown[i]);
        entry(saku, materials[i], [this, material] { logic_->mnuASakuX_Click(material); }, shown[i]);
    }
    entry(mnuASet, QStringLiteral("テンドン規格・削孔径を初期設定に戻す(&B)"), [this] { logic_->mnuRestoreAncDB_Click(); });
    mnuASet->addSeparator();
    QMenu* kyo = mnuASet->addMenu(QStringLiteral("許容値の登録(&K)"));
    const QString allowables[5] = {QStringLiteral("許容付着応力度(&F)"), QStringLiteral("アンカー体の周面摩擦抵抗(&S)"),
                                   QStringLiteral("安全率(設計安全率)(&A)"), QStringLiteral("許容引張り力(&P)"),
                                   QStringLiteral("グラウトの許容圧縮応力度（SSL、QSAアンカー）(&T)")};
    using commands::AnchorAllowable;
    // Matched to the captions by position: the third, the safety factor, passes
    // AnchorAllowable::SafetyFactor.
    const AnchorAllowable allowableValues[5] = {AnchorAllowable::BondStress, AnchorAllowable::SkinFriction,
                                                AnchorAllowable::SafetyFactor, AnchorAllowable::TensileForce,
                                                AnchorAllowable::GroutCompression};
    for (int i = 0; i < 5; ++i) {
        const AnchorAllowable value = allowableValues[i];
        entry(kyo, allowables[i], [this, value] { logic_->mnuAKyoX_Click(value); });
    }
    QMenu* limit = mnuASet->addMenu(QStringLiteral("アンカー制限(&L)"));
    const QString limits[4] = {QStringLiteral("アンカー傾角の制限(&I)"), QStringLiteral("必要アンカー力の計算上の制限(&N)"),
                               QStringLiteral("アンカー体長の制限(&X)"), QStringLiteral("アンカー自由長の制限(&F)")};
    using commands::AnchorLimit;
    // Same order as the captions; a swap in one array alone would open the screen of another
    // limit.
    const AnchorLimit limitKinds[4] = {AnchorLimit::Inclination, AnchorLimit::RequiredForce, AnchorLimit::BondLength,
                                       AnchorLimit::FreeLength};
    for (int i = 0; i < 4; ++i) {
        const AnchorLimit kind = limitKinds[i];
        entry(limit, limits[i], [this, kind] { logic_->mnuALimitX_Click(kind); });
    }
    mnuASet->addSeparator();
    entry(mnuASet, QStringLiteral("検索条件一覧表(&A)"), [this] { logic_->mnuSearchTable_Click(); });
}

void frmMainMenu::buildReactionMenu()
{
    mnuHSet = menuBar()->addMenu(QStringLiteral("反力体情報(&P)"));
    entry(mnuHSet, QStringLiteral("標準断面(&N)"), [this] { logic_->mnuStandardSection_Click(); });
    entry(mnuHSet, QStringLiteral("異形鉄筋(&B)"), [this] { logic_->mnuRebar_Click(); });
    entry(mnuHSet, QStringLiteral("アンカー箱抜径(&D)"), [this] { logic_->mnuBoxOut_Click(); });
    QMenu* allowable = mnuHSet->addMenu(QStringLiteral("許容応力度法(仕様規定型)(&R)"));
    // Concrete, steel and ground bearing share one handler and differ in the value passed. This
    // one stands in the submenu of the allowable stress method, the other two directly in the
    // reaction-body menu.
    entry(allowable, QStringLiteral("コンクリートの許容応力度(&S)"), [this] { logic_->mnuAllowableStress_Click(commands::ReactionAllowable::Concrete); });
    QMenu* limitState = mnuHSet->addMenu(QStringLiteral("限界状態設計法(性能照査型)(&F)"));
    entry(limitState, QStringLiteral("安全係数(&A)"), [this] { logic_->mnuSafetyFactor_Click(); });
    entry(mnuHSet, QStringLiteral("鋼材の許容応力度(&O)"), [this] { logic_->mnuAllowableStress_Click(commands::ReactionAllowable::Steel); });
    entry(mnuHSet, QStringLiteral("地盤の許容支持力(&G)"), [this] { logic_->mnuAllowableStress_Click(commands::ReactionAllowable::GroundBearing); });
    QMenu* products = mnuHSet->addMenu(QStringLiteral("二次製品の規格(&S)"));
    // The position in this list is the product number given to the handler, so a new name in the
    // middle would renumber those after it. In "D&&S" the doubled sign shows one ampersand, while
    // the single one before the last D marks the access key.
    const QString names[15] = {
        QStringLiteral("ACRフレーム(&A)"),      QStringLiteral("AS鋼製受圧板(&T)"),   QStringLiteral("ASRC受圧板(&C)"),
        QStringLiteral("D&&S円形受圧板(&D)"),  QStringLiteral("ESCON受圧板(&E)"),    QStringLiteral("FFU受圧板(&F)"),
        QStringLiteral("GET受圧板(&G)"),        QStringLiteral("KIT受圧板(&K)"),      QStringLiteral("PCフレーム(&P)"),
        QStringLiteral("PUC受圧板(&U)"),        QStringLiteral("RCクロアブロック(&R)"), QStringLiteral("アンカーパネル(&N)"),
        QStringLiteral("コアラ受圧板(&L)"),     QStringLiteral("スーパーメタルフレーム(&M)"),
        QStringLiteral("フィットフレーム(&I)")};
    // The first product is hidden but keeps its place, so the others keep their numbers: the
    // second caption still passes 1.
    for (int i = 0; i < 15; ++i)
        entry(products, names[i], [this, i] { logic_->mnuProduct_Click(static_cast<int16_t>(i)); }, i != 0);
    // Has a handler of its own and takes no product number.
    entry(products, QStringLiteral("GRASP(&S)"), [this] { logic_->mnuGrasp_Click(); });
    entry(products, QStringLiteral("二次製品の規格を初期設定に戻す(&B)"), [this] { logic_->mnuRestoreProducts_Click(); });
    QMenu* steel = mnuHSet->addMenu(QStringLiteral("土留め用の鋼材(&M)"));
    const QString sections[4] = {QStringLiteral("Ｈ形鋼(&H)"), QStringLiteral("溝形鋼(&M)"), QStringLiteral("等辺山形鋼(&T)"),
                                 QStringLiteral("不等辺山形鋼(&F)")};
    using commands::RetainingSteel;
    // Paired with the section captions by index, from the H shape at 0 to the unequal angle at 3.
    const RetainingSteel steelSections[4] = {RetainingSteel::HShape, RetainingSteel::Channel, RetainingSteel::EqualAngle,
                                             RetainingSteel::UnequalAngle};
    for (int i = 0; i < 4; ++i) {
        const RetainingSteel section = steelSections[i];
        entry(steel, sections[i], [this, section] { logic_->mnuSteel_Click(section); });
    }
}

void frmMainMenu::buildCostMenu()
{
    mnuGaisan = menuBar()->addMenu(QStringLiteral("概算工事費(&E)"));
    QMenu* bugakari = mnuGaisan->addMenu(QStringLiteral("歩掛(&B)"));
    using commands::Productivity;
    // Keeps caption, screen and visibility in one row, so that an entry can be moved or hidden
    // without touching a second array.
    struct ProductivityEntry {
        const char* caption;
        Productivity screen;
        bool visible;
    };
    // The two hidden rows keep their screens. The second one has the access key S, as the SSL/QSA
    // row does; while it is hidden the two do not compete for the key.
    const ProductivityEntry entries[] = {
        {"国土交通省基準(&C)", Productivity::NationalStandard, true},
        {"日本ｱﾝｶｰ協会基準(&S)", Productivity::AnchorAssociation, false},
        {"RSIグラウンドアンカー工(&R)", Productivity::Rsi, true},
        {"SSL、QSAアンカー工(&S)", Productivity::SslQsa, true},
        {"NMグラウンドアンカー工(&N)", Productivity::NmAnchor, true},
        {"ｱﾗﾐﾄﾞFRPｸﾞﾗｳﾝﾄﾞｱﾝｶｰ工(&A)", Productivity::AramidFrp, false},
        {"反力体工(&F)", Productivity::ReactionBody, true},
        {"日本アンカー協会 維持管理編(&I)", Productivity::Maintenance, true},
    };
    for (const ProductivityEntry& p : entries) {
        // Taken out of the row by value, since the callback outlives the table.
        const Productivity screen = p.screen;
        // The captions are plain char literals, unlike the QStringLiteral texts elsewhere, and are
        // read as UTF-8. They come out right only if the compiler stores such literals in UTF-8.
        entry(bugakari, QString::fromUtf8(p.caption), [this, screen] { logic_->OpenBugakariScreen(screen); }, p.visible);
    }
    QMenu* tanka = mnuGaisan->addMenu(QStringLiteral("単価(&T)"));
    const QString prices[3] = {QStringLiteral("アンカー(&A)"), QStringLiteral("反力体(&H)"), QStringLiteral("その他(&O)")};
    using commands::UnitPrices;
    // Index for index with the price captions; the handler receives the value, not the position.
    const UnitPrices priceScreens[3] = {UnitPrices::Anchor, UnitPrices::ReactionBody, UnitPrices::Other};
    for (int i = 0; i < 3; ++i) {
        const UnitPrices screen = priceScreens[i];
        entry(tanka, prices[i], [this, screen] { logic_->mnuTanka_Click(screen); });
    }
    entry(mnuGaisan, QStringLiteral("材料情報(&Z)"), [this] { logic_->mnuMaterialInfo_Click(); });
    // Productivity files and price files are restored by separate commands; the next entry covers
    // the unit prices together with the material information.
    entry(mnuGaisan, QStringLiteral("歩掛ファイルを初期設定に戻す(&D)"), [this] { logic_->mnuRestoreBugakari_Click(); });
    entry(mnuGaisan, QStringLiteral("単価/材料情報ファイルを初期設定に戻す(&E)"), [this] { logic_->mnuRestoreTanka_Click(); });
}

void frmMainMenu::buildHelpMenu()
{
    mnuHelp = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    QMenu* manuals = mnuHelp->addMenu(QStringLiteral("取り扱い説明書(PDF)"));
    // Both manuals go through one handler, which tells them apart by the value passed.
    entry(manuals, QStringLiteral("操作編"), [this] { logic_->mnuManual_Click(commands::Manual::Operation); });
    entry(manuals, QStringLiteral("概算工事費編"), [this] { logic_->mnuManual_Click(commands::Manual::Cost); });
    entry(mnuHelp, QStringLiteral("プログラム概要"), [this] { logic_->mnuGaiyou_Click(); });
    entry(mnuHelp, QStringLiteral("サポートページ"), [this] { logic_->mnuSupport_Click(); });
    // The service name is taken from the menu logic's constant, so the caption follows a change
    // made there.
    entry(mnuHelp,
          QStringLiteral("技術情報サービス「") + shell::MainMenuLogic::kTechInfoName + QStringLiteral("」"),
          [this] { logic_->mnuTechInfo_Click(); });
    entry(mnuHelp, QStringLiteral("アップデート確認"), [this] { logic_->mnuUpdate_Click(); });
    entry(mnuHelp, QStringLiteral("バージョン情報"), [this] { logic_->mnuVersion_Click(); });
}

} // namespace shellui
