/*
 * Paints a QTextDocument built from UTF-8 HTML. Focus and mouse input are turned off, so clicks
 * pass through to the controls above it.
 */
#include "html_view.h"

#include <QPainter>
#include <QTextFrame>

HtmlView::HtmlView(const QByteArray& html, QWidget* parent)
    : QWidget(parent)
{
    m_document.setHtml(QString::fromUtf8(html));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor HtmlView::BackgroundColour() const
{
    const QBrush background = m_document.rootFrame()->frameFormat().background();
    // NoBrush means the page sets no background, so the invalid colour tells paintEvent to leave
    // the area unfilled.
    return background.style() == Qt::NoBrush ? QColor() : background.color();
}

void HtmlView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Like a browser, the body's background covers the whole view, not only the text's extent.
    if (const QColor background = BackgroundColour(); background.isValid())
        painter.fillRect(rect(), background);
    // The width is set on each paint so the text wraps to the widget's current width.
    m_document.setTextWidth(width());
    m_document.drawContents(&painter, rect());
}
