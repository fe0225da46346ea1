#pragma once
// The DDE callback (`basDDEmodule.DdeCallback`): what the server answers to each transaction
// of its one client. It only dispatches: the menus, dialogs and requests belong to the DDE
// window, reached through DdeWindowHooks; the pending reply texts are held by the anchor
// engine (TENDON_KIKAKU), the cost engine (GAISAN_KOHI and PRICE_RESULT, one shared text)
// and the window (SET_TENDON).
//
// Replies never travel as the answer of a transaction: a producer stores its text and posts
// the item (DdeServer::PostAdvise); the transport then asks AdvReq for the data.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class Design;

namespace dde {

// What the callback asks of the DDE window.
class DdeWindowHooks {
public:
    virtual ~DdeWindowHooks() = default;
    virtual bool ActiveDialog() const = 0;
    virtual void SetCommandMenu(int16_t mode) = 0;
    virtual void SetCommandEnable(bool flag) = 0;
    // "JUNBI_GAISAN_KOHI": the cost settings exchange; returns when its dialog has closed.
    virtual void CmdSelect_Option_Gaisan() = 0;
    // A cost request poked on GAISAN_KOHI.
    virtual void CmdSelect_Execute_Gaisan(const QString& request) = 0;
    // A print request poked on one of the three print items.
    virtual void RunPrintRequest(const QString& item, const QString& request) = 0;
    // A tendon selection poked on SET_TENDON.
    virtual void SetTendon(const QString& text) = 0;
    virtual QString SendingText() const = 0;
    virtual void Foreground() = 0;
    virtual void AppliEnd() = 0;
};

class DdeCallback {
public:
    DdeCallback(Design& d, DdeWindowHooks& window) : d_(d), window_(window) {}

    // XTYP_CONNECT: only the service "TelvorServer" with the topic "TelvorTopic".
    bool Connect(const QString& service, const QString& topic) const;
    // XTYP_ADVSTART: any item.
    bool AdvStart(const QString& item) const;
    // XTYP_ADVREQ: the data of the item's pending text, or none.
    std::optional<QByteArray> AdvReq(const QString& item);
    // XTYP_REQUEST: never any data.
    std::optional<QByteArray> Request(const QString& item) const;
    // XTYP_EXECUTE: kFack when a command word matched, else 0.
    uint16_t Execute(const QByteArray& data);
    // XTYP_POKE: kFack for the five request items, else 0.
    uint16_t Poke(const QString& item, const QByteArray& data);

private:
    Design& d_;
    DdeWindowHooks& window_;
};

} // namespace dde
