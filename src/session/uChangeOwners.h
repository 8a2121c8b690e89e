// What the change list asks of the areas whose items it holds (orders, documents, consults): each
// area fills its interface at start-up, so that the session stands below them all.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

class IOrderChangeOwner {
public:
    virtual ~IOrderChangeOwner() = default;
    virtual void UnlockOrder(const std::string& OrderID) = 0;
    virtual void UnlockOrderIfAble(const std::string& OrderID) = 0;
    // The unsigned orders of the patient not in HaveList, a line each (ID ^ entered by ^ ...).
    virtual void LoadUnsignedOrders(rtl::TStrings* IDList, const rtl::TStrings* HaveList) = 0;
    virtual std::string TextForOrder(const std::string& OrderID) = 0;
};

class IDocumentChangeOwner {
public:
    virtual ~IDocumentChangeOwner() = default;
    virtual void UnlockDocument(int64_t IEN) = 0;
    virtual int ConsultIENforNote(int NoteIEN) = 0;  // below 0: the note answers no consult
};

class IConsultChangeOwner {
public:
    virtual ~IConsultChangeOwner() = default;
    virtual std::string ConsultOrderIEN(int ConsultIEN) = 0;
};

// Set once at start-up; nullptr (the default) means the area is not in the program, and the
// change list has nothing of it to unlock or load.
void SetOrderChangeOwner(IOrderChangeOwner* Owner);
void SetDocumentChangeOwner(IDocumentChangeOwner* Owner);
void SetConsultChangeOwner(IConsultChangeOwner* Owner);
IOrderChangeOwner* OrderChangeOwner();
IDocumentChangeOwner* DocumentChangeOwner();
IConsultChangeOwner* ConsultChangeOwner();

}  // namespace zelt
