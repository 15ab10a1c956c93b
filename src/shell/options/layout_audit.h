#pragma once

// Reports the texts of the Options dialog that are wider than their controls, in the current language and font.
void AuditDialogLayout();
