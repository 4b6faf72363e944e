// The page-ready script: a click on the toggle button opens or closes the wheel.
#include "output/page_script.h"

QnString output::DocumentReadyScript()
{
    return u"   $('#$ID$-button').on('click', function(e)\r\n"
           u"   {\r\n"
           u"      e.preventDefault(); \r\n"
           u"      $('#$ID$').toggleClass('open');\r\n"
           u"   });\r\n";
}
