#pragma once
// The window benches time a preview to its first page painted: the preview shown at the size it
// opens on a 1366 × 768 screen and its page view rendered once, as the screen would paint it.
#include "reports/ui/frmpreview.h"
#include "reports/ui/vireoviewer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace previewpaint {

inline void PaintFirstPage(reports::frmPreview& p)
{
    p.resize(1366, 740);
    p.show();
    QApplication::processEvents();
    QImage target(1366, 700, QImage::Format_RGB32);
    QPainter painter(&target);
    p.VireoViewCtrl1->render(&painter);
}

} // namespace previewpaint
