/*
 * Stores the session and also makes it the controller's options object.
 */
#include "ui/wizard/ExecuteController.h"

#include "engine/ConvertSession.h"

void TExecuteController::SetSession(TConvertSession* session) {
  FSession = session;
  SetOptions(session);
}
