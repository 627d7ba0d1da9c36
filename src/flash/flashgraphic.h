#pragma once
// A Flash movie's first frame as a still picture: what layout state, the
// editors' previews and zephra-cli render show for ".swf" files.
#include "media/firstframe.h"

namespace zp {

// Loading it throws "Invalid File" (EInvalidGraphic) when the file does not
// exist or no frame can be rendered. A movie that needs a newer player gets
// a bitmap that says so instead of its frame.
class TFlashImage : public TFirstFrameImage {
public:
    TFlashImage();
};

// The picture-loader face of TFlashImage, registered for "SWF". Copies share one image.
class TFlashGraphic : public TFirstFrameGraphic {
public:
    TFlashGraphic();
};

} // namespace zp
