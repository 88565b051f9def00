#pragma once

class CCommand_Buffer;

// One past the controller event that starts the buffer, or
// CCommand_Buffer::None while it is incomplete. An unknown event code
// empties the buffer.
int FindControllerFrameEnd(CCommand_Buffer& buffer);
