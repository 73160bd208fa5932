/*
 * Shows a distributor's web page in an embedded WebBrowser that fills the window above a 41-pixel
 * strip holding only "Kapat" at the left. The opener calls navigate() after construction, and
 * "Kapat" ends exec() with Rejected.
 */
#include "requests/requestformdialog.h"

#include "platform/widgets/webbrowser.h"
#include "server/deployment.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

RequestFormDialog::RequestFormDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("requestFormDialog");
    resize(780, 555);

    browser = new WebBrowser(this);
    browser->setObjectName("browser");

    closeButton = new QPushButton(QStringLiteral("Kapat"), this);
    closeButton->setObjectName("closeButton");
    closeButton->setFixedWidth(131);
    connect(closeButton, &QPushButton::clicked, this, &RequestFormDialog::onCloseClicked);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(41);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->addWidget(closeButton);
    stripLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser, 1);
    layout->addWidget(strip);
}

RequestFormDialog::~RequestFormDialog() = default;

void RequestFormDialog::navigate(const QUrl& address)
{
    // The allowed hosts are set before navigating, so the list is in place for the page being
    // opened, and Deployment() is read again on every call.
    browser->setAllowedHosts(Deployment().distributorHosts());
    browser->navigate(address);
}

QString RequestFormDialog::address() const
{
    return browser->address();
}

void RequestFormDialog::onCloseClicked()
{
    reject();
}
