/*
 * Keeps one plain pointer per area, overwritten by its setter and handed back by its getter;
 * nothing here owns or frees the object, so it must outlive every use made through the getter.
 */
#include "session/uChangeOwners.h"

namespace zelt {

namespace {
IOrderChangeOwner* uOrderOwner = nullptr;
IDocumentChangeOwner* uDocumentOwner = nullptr;
IConsultChangeOwner* uConsultOwner = nullptr;
}  // namespace

void SetOrderChangeOwner(IOrderChangeOwner* Owner) { uOrderOwner = Owner; }
void SetDocumentChangeOwner(IDocumentChangeOwner* Owner) { uDocumentOwner = Owner; }
void SetConsultChangeOwner(IConsultChangeOwner* Owner) { uConsultOwner = Owner; }
IOrderChangeOwner* OrderChangeOwner() { return uOrderOwner; }
IDocumentChangeOwner* DocumentChangeOwner() { return uDocumentOwner; }
IConsultChangeOwner* ConsultChangeOwner() { return uConsultOwner; }

}  // namespace zelt
