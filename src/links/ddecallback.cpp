/*
 * Answers DDE transactions by turning item names and command words into calls on the window hooks
 * and the engines. Requests come in through Execute and Poke, which return only a status. Results
 * go out through AdvReq, which encodes the text a producer has stored. Reading an engine's reply
 * uses it up, so the producer has to store its text before the item is posted.
 */
#include "links/ddecallback.h"

#include "platform/ddeprotocol.h"

#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisanengine.h"
#include "model/design.h"

namespace dde {

bool DdeCallback::Connect(const QString& service, const QString& topic) const
{
    return service == kServiceName && topic == kTopicName;
}

bool DdeCallback::AdvStart(const QString& item) const
{
    (void)item;
    return true;
}

std::optional<QByteArray> DdeCallback::AdvReq(const QString& item)
{
    if (item == kItemTendonKikaku) {
        if (!d_.AncEngine)
            return std::nullopt;
        const QString text = d_.AncEngine->GetDdeReply();
        if (text.isEmpty())
            return std::nullopt;
        QByteArray data = ReplyBytes(text);
        // Cleared once encoded, so a reply goes out once; asking again gives nothing until the
        // engine holds a new text.
        d_.AncEngine->SetDdeReply(QString());
        return data;
    }
    // Both items read the one stored text, so whichever is asked for first takes it and the other
    // then gets none.
    if (item == kItemGaisanKohi || item == kItemPriceResult) {
        if (!d_.CostEngine)
            return std::nullopt;
        const QString text = d_.CostEngine->GetDdeReply();
        if (text.isEmpty())
            return std::nullopt;
        QByteArray data = ReplyBytes(text);
        d_.CostEngine->SetDdeReply(QString());
        return data;
    }
    if (item == kItemSetTendon)
        return ReplyBytes(window_.SendingText());
    return std::nullopt;
}

std::optional<QByteArray> DdeCallback::Request(const QString& item) const
{
    (void)item;
    return std::nullopt;
}

uint16_t DdeCallback::Execute(const QByteArray& data)
{
    switch (MatchCommand(ReceivedText(data))) {
    case 0:
        // With a dialog open the menu stays as it is, but the client still gets kFack.
        if (!window_.ActiveDialog())
            window_.SetCommandMenu(1);
        return kFack;
    case 1:
        return kFack;
    case 2:
        if (!window_.ActiveDialog())
            window_.SetCommandMenu(3);
        return kFack;
    case 3:
        // This comes back only when the dialog has closed, so the acknowledgement waits until
        // then.
        window_.CmdSelect_Option_Gaisan();
        return kFack;
    case 4:
        window_.SetCommandEnable(false);
        return kFack;
    case 5:
        window_.SetCommandEnable(true);
        return kFack;
    case 6:
        window_.Foreground();
        return kFack;
    case 7:
        window_.AppliEnd();
        return kFack;
    case 8:
        return kFack;
    default:
        return kNotProcessed;
    }
}

uint16_t DdeCallback::Poke(const QString& item, const QByteArray& data)
{
    if (item == kItemGaisanKohi) {
        window_.CmdSelect_Execute_Gaisan(ReceivedText(data));
        return kFack;
    }
    if (item == kItemKozoPrint || item == kItemKozoWord || item == kItemGaisanPrint) {
        window_.RunPrintRequest(item, ReceivedText(data));
        return kFack;
    }
    if (item == kItemSetTendon) {
        window_.SetTendon(ReceivedText(data));
        return kFack;
    }
    return kNotProcessed;
}

} // namespace dde
