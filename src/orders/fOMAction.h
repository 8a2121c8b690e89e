// The base of the forms a menu action opens; the bare action form itself (form 999999) is only
// shown and reports its end to its owner.
#pragma once

#include <functional>

#include "foundation/fAutoSz.h"

namespace zelt {

class TfrmOMAction;
using TActionCallOnExit = std::function<void(TfrmOMAction* Form)>;

class TfrmOMAction : public TfrmAutoSz {
public:
    explicit TfrmOMAction(rtl::TComponent* AOwner);
    ~TfrmOMAction() override;

    virtual void InitDialog() { FAbortAction = false; }
    void SetCallOnExit(TActionCallOnExit Value) { FCallOnExit = std::move(Value); }
    int OrderDialog() const { return FOrderDialog; }
    void SetOrderDialog(int Value) { FOrderDialog = Value; }
    int RefNum() const { return FRefNum; }
    void SetRefNum(int Value) { FRefNum = Value; }
    // The form gave up while it was being made and is not to be shown.
    bool AbortAction() const { return FAbortAction; }
    void SetAbortAction(bool Value) { FAbortAction = Value; }

protected:
    void Destroying();

private:
    TActionCallOnExit FCallOnExit;
    int FOrderDialog = 0;
    int FRefNum = 0;
    bool FAbortAction = false;
    bool FDestroyed = false;
};

}  // namespace zelt
