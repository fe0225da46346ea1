#pragma once
// Shared helpers of the reaction-body screen tests: complete records and forms, readable
// texts in failures, and answering a modal screen from a timer.
#include "engines/reaction/settingsmodel.h"
#include "records/designrecords.h"

#include "testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

inline float vbUnsetSingle() { return -1E+38f; }

// A cast-in-place frame with everything the allowable-stress design asks for.
inline HanDesignRecord validFrameRecord()
{
    HanDesignRecord han;
    han.setHanTypeIndex(0);
    han.setMaterial(QStringLiteral("コンクリート"));
    han.setDesignMethod(1);
    han.setSubgradeReaction(3.0f); // 3.0 × 10⁴ kN/m³
    han.setBeamElasticity(2.5f);   // 2.5 × 10⁴ N/mm²
    han.setQaFlag(0);
    han.setQa(vbUnsetSingle());
    han.setUltimateBearing(vbUnsetSingle());
    const float allowable[6] = {21.0f, 7.0f, 0.36f, 0.85f, 1.4f, 180.0f};
    for (int k = 0; k < 6; ++k)
        han.setAllowableStress(k, allowable[k]);
    return han;
}

// A form that passes every check of a frame in either design method.
inline Pavek16::SettingsForm completeForm()
{
    using namespace Pavek16;
    HanAuxRecord aux;
    SeinouKeisuu seinou;
    Uragome uragome;
    SettingsForm f = loadSettings(validFrameRecord(), aux, seinou, uragome);
    for (auto& v : f.gamma.value)
        v = 1.1;
    f.seinou.designStrength = 24;
    f.seinou.youngModulus = 25000;
    f.seinou.rebarYieldStrength = 345;
    f.seinou.rebarYoungModulus = 200000;
    f.seinou.stirrupYieldStrength = 295;
    f.seinou.surfaceShapeFactor = 1.0;
    f.seinou.qualityFactor = 1.0;
    f.seinou.shrinkageValue = 150;
    f.seinou.crackWidthFactorType = 0;
    f.seinou.shearRebarStressLimit = 120;
    f.allowableBearing = 300;
    f.ultimateBearing = 900;
    f.uragome.thicknessClass = 1;
    return f;
}

// Runs `answer` on the active modal dialog once the event loop shows it. A dialog that the
// answer leaves open is a failure and is closed, so that the test does not wait for ever.
inline void whenModal(std::function<void(QDialog&)> answer)
{
    QTimer::singleShot(0, [answer] {
        QWidget* w = QApplication::activeModalWidget();
        auto* d = qobject_cast<QDialog*>(w);
        if (!d) {
            ADD_FAILURE() << "no modal screen";
            return;
        }
        answer(*d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the screen stayed open";
            d->reject();
        }
    });
}

// Clicks the named button of a dialog.
inline void clickButton(QWidget& dialog, const char* name)
{
    if (auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(name)))
        b->click();
}
