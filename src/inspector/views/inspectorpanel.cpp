// SPDX-License-Identifier: MIT
#include "inspectorpanel.h"

#include "inspectordocumentview.h"
#include "inspectorlinesview.h"
#include "inspectorpartyview.h"
#include "inspectortexts.h"
#include "inspectortotalsview.h"
#include "sepa/views/inspectorsepaview.h"
#include "ui/inspectorblocks.h"
#include "ui/localization.h"
#include "ui/symbols.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vellora::inspector::views {

using ui::Divider;
using ui::InspectorEmptyStateView;

namespace theme = ui::theme;

namespace {

// Converts UTF-8 text to a QString using the view's explicit size, so the view does not have to
// end in a NUL.
QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

InspectorTabButton::InspectorTabButton(InspectorTab tab, QWidget *parent)
    : QAbstractButton(parent), m_tab(tab)
{
    // The object name is the tab's raw value, so each button can be found or styled by its tab
    // without relying on its translated title.
    setObjectName(fromView(rawValue(tab)));
    setText(tabTitleText(tab));
    // The tooltip repeats the full title because paintEvent elides the title to the button's
    // width.
    setToolTip(text());
    // Each button expands horizontally and gets stretch 1 in the bar's layout, so the buttons
    // share the bar's width equally.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The button takes focus from the keyboard only, not from a click, so the focus ring that
    // paintEvent draws appears only after tabbing to it.
    setFocusPolicy(Qt::TabFocus);
}

void InspectorTabButton::setSelected(bool selected)
{
    // The button repaints only on a real change, because the bar's setSelectedTab calls this for
    // every button on each selection.
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

QSize InspectorTabButton::sizeHint() const
{
    // The width is the title's advance in the caption font plus 4 px, and the height is fixed; a
    // title 40 px wide gives a 44×44 hint.
    return {QFontMetrics(theme::caption2()).horizontalAdvance(text()) + 4, buttonHeight};
}

QSize InspectorTabButton::minimumSizeHint() const
{
    // A 16 px minimum lets the layout squeeze buttons well below their title width; paintEvent
    // then elides the title to fit.
    return {16, buttonHeight};
}

void InspectorTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The face stops one pixel above the bottom edge, leaving that row free for the shadow drawn
    // one pixel lower.
    const QRectF face = QRectF(rect()).adjusted(0, 0, 0, -1);
    if (m_selected) {
        QPainterPath shadow;
        // The shadow is filled first and the face over it, so only its one-pixel sliver below the
        // face shows, at alpha 26 of 255.
        shadow.addRoundedRect(face.translated(0, 1), 6, 6);
        painter.fillPath(shadow, QColor(0, 0, 0, 26));
        QPainterPath path;
        path.addRoundedRect(face, 6, 6);
        painter.fillPath(path, theme::control(palette()));
    }
    const QColor colour =
        m_selected ? palette().color(QPalette::WindowText) : theme::secondaryText(palette());

    // Icon over title, centred, 4 apart.
    const QFont titleFont = theme::caption2();
    const QFontMetrics metrics(titleFont);
    constexpr int iconSide = 14;
    // Icon, 4 px gap and one text line are centred vertically as a block; with a 44 px button and
    // a font height of 13, contentHeight is 31 and top is (44 − 31) / 2 = 6.
    const int contentHeight = iconSide + 4 + metrics.height();
    const int top = (height() - contentHeight) / 2;

    // The pixmap is requested at the widget's device pixel ratio so the icon stays sharp on
    // high-DPI screens.
    QPixmap icon =
        ui::symbolIcon(tabSymbol(m_tab)).pixmap(QSize(iconSide, iconSide), devicePixelRatioF());
    {
        // SourceIn keeps the icon's alpha but replaces its colour with the title colour. The inner
        // scope ends this painter before the pixmap is drawn, since a pixmap must not be drawn
        // while a painter is still active on it.
        QPainter tint(&icon);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRect(QPoint(0, 0), icon.size()), colour);
    }
    painter.drawPixmap(QRect((width() - iconSide) / 2, top, iconSide, iconSide), icon);

    painter.setFont(titleFont);
    painter.setPen(colour);
    const QRect titleRect(0, top + iconSide + 4, width(), metrics.height());
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, width()));
    // The focus ring is inset by half a pixel so the 1 px pen lands on whole pixels inside the
    // face.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

InspectorTabBar::InspectorTabBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inspectorTabBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    // Each button is stored at the index of its tab in allInspectorTabs. button() indexes by the
    // tab's underlying value, so the two agree only while allInspectorTabs lists the tabs in enum
    // order.
    for (std::size_t i = 0; i < allInspectorTabs.size(); ++i) {
        const InspectorTab tab = allInspectorTabs[i];
        auto *button = new InspectorTabButton(tab, this);
        m_buttons[i] = button;
        layout->addWidget(button, 1);
        // The tab is captured by value, so each button reports its own tab. The bar only forwards
        // the click and does not change the selection itself; InspectorPanel does that and then
        // calls setSelectedTab back.
        connect(button, &QAbstractButton::clicked, this, [this, tab] { emit tabClicked(tab); });
    }
}

InspectorTabButton *InspectorTabBar::button(InspectorTab tab) const
{
    return m_buttons[static_cast<std::size_t>(tab)];
}

void InspectorTabBar::setSelectedTab(InspectorTab tab)
{
    // Exactly the button whose tab matches ends up selected, and every other button is cleared.
    for (InspectorTabButton *button : m_buttons) {
        button->setSelected(button->tab() == tab);
    }
}

void InspectorTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = theme::separator(palette());
    // The track is the separator colour at 30 % opacity, painted as a rounded rectangle under the
    // buttons, which sit 4 px inside it.
    track.setAlphaF(0.3);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, track);
}

InspectorPanel::InspectorPanel(model::UBLDocumentInfo ublInfo, model::PaymentDetails parties,
                               QWidget *parent)
    : QWidget(parent), m_ublInfo(std::move(ublInfo)), m_paymentDetails(std::move(parties)),
      m_tabBar(new InspectorTabBar(this)), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("inspectorPanel"));
    auto *layout = new QVBoxLayout(this);
    // One pixel at the leading edge for the separator line.
    layout->setContentsMargins(1, 0, 0, 0);
    layout->setSpacing(0);
    auto *barFrame = new QHBoxLayout;
    barFrame->setContentsMargins(12, 8, 12, 8);
    barFrame->addWidget(m_tabBar);
    layout->addLayout(barFrame);
    // A divider separates the tab bar from the scrolling content below it.
    layout->addWidget(new Divider(0, this));

    m_scroll->setObjectName(QStringLiteral("inspectorContent"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's width, and with the horizontal bar off, content
    // has to wrap instead of scrolling sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Neither the viewport nor the content views (see createContent) fill their background, so the
    // background painted in paintEvent shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    // Every click goes through setSelectedTab, the one path that changes the shown tab.
    connect(m_tabBar, &InspectorTabBar::tabClicked, this, &InspectorPanel::setSelectedTab);
    // The initial tab is shown directly here, because setSelectedTab returns early for the tab
    // that is already selected and would build nothing.
    m_tabBar->setSelectedTab(m_selectedTab);
    m_scroll->setWidget(createContent(m_selectedTab));
}

void InspectorPanel::setSelectedTab(InspectorTab tab)
{
    // Re-clicking the current tab neither rebuilds its content nor emits selectedTabChanged.
    if (tab == m_selectedTab) {
        return;
    }
    // The state and the bar are updated before the signal, so a slot connected to
    // selectedTabChanged sees selectedTab() and the content already matching the tab.
    m_selectedTab = tab;
    m_tabBar->setSelectedTab(tab);
    // setWidget deletes the previous content: the tab views keep no state of their own.
    m_scroll->setWidget(createContent(tab));
    emit selectedTabChanged(tab);
}

QWidget *InspectorPanel::content() const
{
    // The returned widget belongs to the scroll area and is deleted at the next tab change, so a
    // pointer to it must not be kept past that.
    return m_scroll->widget();
}

QWidget *InspectorPanel::createContent(InspectorTab tab)
{
    // tabContent decides from the document what the tab shows. The party and totals cases below
    // dereference optionals, relying on tabContent choosing those kinds only when the optional is
    // set.
    const TabContent content = tabContent(tab, m_ublInfo, m_paymentDetails);
    QWidget *view = nullptr;
    // Views are created without a parent; QScrollArea::setWidget reparents them and takes
    // ownership.
    switch (content.kind) {
    case TabContent::Kind::documentView:
        view = new InspectorDocumentView(m_ublInfo);
        break;
    case TabContent::Kind::supplierView:
        view = new InspectorPartyView(*m_ublInfo.supplierParty);
        break;
    case TabContent::Kind::customerView:
        view = new InspectorPartyView(*m_ublInfo.customerParty);
        break;
    case TabContent::Kind::totalsView:
        view = new InspectorTotalsView(*m_ublInfo.monetaryTotal, m_ublInfo.taxTotal,
                                       m_ublInfo.currency);
        break;
    case TabContent::Kind::linesView:
        // The list scrolls itself, so only the cards on screen are ever drawn.
        view = new InspectorLinesView(m_ublInfo);
        break;
    case TabContent::Kind::sepaView:
        view = new sepa::views::InspectorSEPAView(m_ublInfo, m_paymentDetails);
        break;
    case TabContent::Kind::emptyState: {
        // The empty-state case also dereferences content.emptyState, relying on tabContent setting
        // it for this kind.
        const EmptyStateTexts empty = emptyStateTexts(*content.emptyState);
        std::optional<QString> detail;
        // A payment-specific detail line is added only when tabContent gives a reason why payment
        // information is missing.
        if (content.noPaymentInfo) {
            detail = sepa::views::noPaymentInfoText(*content.noPaymentInfo);
        }
        auto *holder = new QWidget;
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(
            new InspectorEmptyStateView(empty.symbol, empty.title, empty.message, detail, holder));
        // The stretch keeps the empty-state view at the top instead of letting the resizable
        // scroll content spread it over the whole height.
        holderLayout->addStretch(1);
        view = holder;
        break;
    }
    }
    view->setAutoFillBackground(false);
    return view;
}

void InspectorPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background comes first, then a 1 px separator in the leftmost column, which the layout's
    // 1 px left margin leaves uncovered by children.
    painter.fillRect(rect(), theme::controlBackground(palette()));
    painter.fillRect(QRect(0, 0, 1, height()), theme::separator(palette()));
}

} // namespace vellora::inspector::views
