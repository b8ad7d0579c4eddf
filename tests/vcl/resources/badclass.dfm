object TestForm: TTestForm
  object Panel: TPanel
    object Caption: TGizmo
    end
  end
end
